// An element made in one call: its attributes (`text` its text) and its
// children.
export const element = (tag, attributes = {}, ...children) => {
  const e = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (name === 'text') e.textContent = value;
    else e.setAttribute(name, value);
  }
  e.append(...children);
  return e;
};
