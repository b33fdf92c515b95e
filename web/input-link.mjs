// A run's link: the page's address, then after `#` the run's fields,
// `#program=NAME&input=…&explain=1`, in the part of an address no server
// is sent, whatever its length. An older link carries them in its query,
// `?program=…&input=…`, and still opens its run.
//
// A value is bytes, given and taken as the characters of the same
// numbers: a letter, a digit and * - . _ stand for themselves, a blank is
// +, and every other byte is %XX, so that Enter is %0A and %82 is byte 130.
const KEPT = /^[A-Za-z0-9*\-._]$/;
const ENCODED = Array.from({ length: 256 }, (_, byte) => {
  const ch = String.fromCharCode(byte);
  if (KEPT.test(ch)) return ch;
  return ch === ' ' ? '+' : `%${byte.toString(16).toUpperCase().padStart(2, '0')}`;
});

// The longest link Copy link hands over: what every common browser keeps
// in its address bar and opens (Chromium keeps 2 MiB, Firefox 1 MiB).
export const LINK_LIMIT = 1 << 20;

// A value's bytes read as UTF-8 text, as a name in a link is written.
export const textOf = (bytes) => new TextDecoder().decode(Uint8Array.from(bytes, (ch) => ch.charCodeAt(0)));

// A value as it stands in a link.
export function encodedValue(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at++) text += ENCODED[bytes.charCodeAt(at) & 0xff];
  return text;
}

const decoded = (value) => value.replace(/\+/g, ' ').replace(/%([0-9A-Fa-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));

function fieldsOf(part) {
  const fields = new Map();
  for (const pair of part.replace(/^[?#]/, '').split('&')) {
    const equals = pair.indexOf('=');
    if (equals < 0) continue;
    const name = decoded(pair.slice(0, equals));
    if (!fields.has(name)) fields.set(name, decoded(pair.slice(equals + 1)));
  }
  return fields;
}

// The fields of a link (a URL or its text), each value decoded: those
// after `#`, or where that names no program, those of its query.
export function linkFields(link) {
  const url = new URL(link);
  const fragment = fieldsOf(url.hash);
  return fragment.has('program') ? fragment : fieldsOf(url.search);
}

// The link of a run on the page at `page` (a URL or its text): `fields`
// in their order, each [name, value] with its value already encoded
// (encodedValue), a field whose value is undefined, null or false left
// out. Another part of the page adds its own field to the list it hands
// over: ['step', String(step)].
export function linkOf(page, fields) {
  const url = new URL(page);
  const parts = fields.filter(([, value]) => value !== undefined && value !== null && value !== false)
    .map(([name, value]) => `${encodedValue(name)}=${value}`);
  return `${url.origin}${url.pathname}#${parts.join('&')}`;
}

// Why Copy link cannot hand over `link`, in words, or null where it can;
// `instead` says what to do about a link too long.
export function linkProblem(link, instead = 'paste the input into the console instead') {
  if (link === '') return 'No run has a link yet: choose a program to run first.';
  if (link.length > LINK_LIMIT) {
    return `This run's link would be ${link.length.toLocaleString('en')} characters long, more than a browser keeps `
      + `(${LINK_LIMIT.toLocaleString('en')}), so it was not copied: ${instead}.`;
  }
  return null;
}
