// Walking through an explained run step by step (web/explain-steps.mjs):
// first, back, forward and last, by buttons and by the keys ← → Home End;
// the current line marked in the source and scrolled into view; every
// variable's value at that step as the console holds it; the console's
// output up to that step, each piece of it leading to the step that wrote
// it. Step 0 is the view before the first step: the run at a glance.
import { shownBytes } from './code-page.mjs';
import { element } from './element.mjs';

const KEYS = { ArrowLeft: (n) => n - 1, ArrowRight: (n) => n + 1, Home: () => 0, End: (n, last) => last };

// A value's own text beside its code, for a character.
function characterOf(value) {
  const code = Number(value.decimal);
  return value.format === 'char' && code >= 32 && code < 127 ? ` '${String.fromCharCode(code)}'` : '';
}

// The console's output as pieces, each written by one step; what follows
// the last write (the message of a stop) belongs to the stop, or to the
// last step.
function outputPieces(model, bytes) {
  const pieces = [];
  const add = (step, start, end) => { if (end > start) pieces.push({ step, start, end }); };
  let at = 0;
  model.steps.forEach((step, i) => {
    const [start, end] = step.output;
    if (start >= at && end > start && end <= bytes.length) {
      add(i, start, end);
      at = end;
    }
  });
  const ops = model.steps.map((s) => s.op);
  const ending = Math.max(ops.lastIndexOf('stop'), ops.lastIndexOf('abort'));
  add(ending >= 0 ? ending : model.steps.length - 1, at, bytes.length);
  return pieces;
}

export class Stepper {
  // view: the section of the explained source; list: its lines; model:
  // stepsOf(); output: the console's bytes; readable(value, {exact}).
  constructor({ view, list, model, output, readable, onStep, exact = false }) {
    Object.assign(this, { view, list, model, output, readable, onStep, exact });
    this.step = 0;
    this.pieces = outputPieces(model, output);
    this.formats = this.formatsOf();
    this.buildControls();
    this.buildDetail();
    this.markWaiting();
    this.show();
  }

  get last() {
    return this.model.steps.length;
  }

  // A variable's format, from the first value it holds in the run.
  formatsOf() {
    const formats = new Map();
    for (const step of this.model.steps) {
      step.values.forEach((value, id) => { if (value && !formats.has(id)) formats.set(id, value.format); });
    }
    return formats;
  }

  buildControls() {
    const button = (label, keys, to) => {
      const b = element('button', { type: 'button', class: 'step-button', 'aria-keyshortcuts': keys, text: label });
      b.addEventListener('click', () => this.go(to()));
      return b;
    };
    this.number = element('p', { class: 'step-number', 'aria-live': 'polite', tabindex: '-1' });
    this.buttons = {
      first: button('« First', 'Home', () => 0),
      back: button('‹ Back', 'ArrowLeft', () => this.step - 1),
      forward: button('Forward ›', 'ArrowRight', () => this.step + 1),
      last: button('Last »', 'End', () => this.last),
    };
    this.controls = element('div', { class: 'stepper', role: 'group', 'aria-label': 'Step through the run' },
      this.number, element('div', { class: 'step-buttons' }, ...Object.values(this.buttons)));
    this.view.insertBefore(this.controls, this.list);
  }

  buildDetail() {
    this.words = element('p', { class: 'step-words', 'aria-live': 'polite' });
    this.folded = element('details', { class: 'step-folded' });
    const exact = element('input', { type: 'checkbox', id: 'step-exact' });
    exact.checked = this.exact;
    exact.addEventListener('change', () => { this.exact = exact.checked; this.show(); });
    this.rows = element('tbody');
    this.caption = element('caption');
    const table = element('table', { class: 'variables' }, this.caption,
      element('thead', {}, element('tr', {},
        ...['Variable', 'Type', 'Value'].map((text) => element('th', { scope: 'col', text })))),
      this.rows);
    this.outputView = element('pre', { class: 'step-output', id: 'step-output' });
    this.outputView.addEventListener('click', (event) => {
      const piece = event.target.closest('[data-step]');
      if (!piece) return;
      this.go(Number(piece.dataset.step) + 1);
      // The piece clicked is drawn anew: the keys go on from the step's number.
      this.number.focus({ preventScroll: true });
    });
    const variables = this.model.variables.length
      ? [table, element('label', { class: 'step-exact', for: 'step-exact' }, exact, 'Exact decimals')] : [];
    this.detail = element('div', { class: 'step-detail' },
      this.words, ...variables, this.folded,
      element('h4', { id: 'step-output-heading', text: 'The console’s output so far' }),
      this.outputView);
    this.outputView.setAttribute('aria-labelledby', 'step-output-heading');
    this.list.after(this.detail);
  }

  // A key pressed within the view: true when it moved.
  key(event) {
    if (event.altKey || event.ctrlKey || event.metaKey || !(event.key in KEYS)) return false;
    if (event.target.closest('input:not([type=checkbox]), select, textarea')) return false;
    event.preventDefault();
    this.go(KEYS[event.key](this.step, this.last));
    return true;
  }

  go(n) {
    const step = Math.max(0, Math.min(this.last, n));
    if (step === this.step) return;
    this.step = step;
    this.show();
    this.onStep?.(step);
  }

  markWaiting() {
    const last = this.model.steps.at(-1);
    if (!last?.waiting) return;
    const line = this.lineItem(last.line);
    if (!line) return;
    line.classList.add('waiting');
    const place = line.querySelector('summary') ?? line;
    place.append(element('span', { class: 'chip waiting', text: 'waits for input' }));
  }

  lineItem(number) {
    return this.list.querySelector(`li.line[data-line="${number}"]`);
  }

  show() {
    const { step, last } = this;
    const current = this.model.steps[step - 1];
    this.view.classList.toggle('stepping', step > 0);
    this.number.textContent = step === 0
      ? `Before the first step: the run at a glance. Forward, or the → key, walks through its ${last} step${last === 1 ? '' : 's'}.`
      : `Step ${step} of ${last}, line ${current.line}${current.waiting ? ': waits for input' : ''}`;
    for (const [name, button] of Object.entries(this.buttons)) {
      const off = name === 'first' || name === 'back' ? step === 0 : step === last;
      button.setAttribute('aria-disabled', String(off));
    }
    this.detail.hidden = step === 0;
    this.showLine(current);
    if (!current) return;
    this.words.textContent = current.waiting ? `${current.words}, and waits for a line of input` : current.words;
    this.words.className = `step-words${current.tone ? ` tone-${current.tone}` : ''}${current.waiting ? ' waiting' : ''}`;
    this.showFolded(current.folded);
    this.showVariables(current);
    this.showOutput(step);
  }

  showLine(current) {
    for (const marked of this.list.querySelectorAll('li.current')) {
      marked.classList.remove('current');
      marked.removeAttribute('aria-current');
    }
    if (!current) return;
    const line = this.lineItem(current.line);
    if (!line) return;
    line.classList.add('current');
    line.setAttribute('aria-current', 'step');
    // Only the list scrolls, never the page.
    const top = line.getBoundingClientRect().top - this.list.getBoundingClientRect().top + this.list.scrollTop;
    this.list.scrollTop = top - (this.list.clientHeight - line.offsetHeight) / 2;
  }

  showFolded(folded) {
    this.folded.hidden = folded.length === 0;
    if (folded.length === 0) return;
    const count = folded.length === 1 ? 'an exact widening' : `${folded.length} exact widenings`;
    this.folded.replaceChildren(element('summary', { text: `Before this step: ${count} that change no value` }),
      element('ul', {}, ...folded.map((text) => element('li', { text }))));
  }

  showVariables(current) {
    const { step } = this;
    this.caption.textContent = `The variables after step ${step}`;
    this.rows.replaceChildren(...this.model.variables.map((variable) => {
      const value = current.values[variable.id] ?? null;
      const declared = variable.declaredAt < step;
      const changed = current.changed === variable.id;
      let shown;
      if (!declared) shown = element('span', { class: 'unset', text: 'not declared yet' });
      else if (!value) shown = element('span', { class: 'unset', text: 'no value yet' });
      else shown = `${this.readable(value, { exact: this.exact })}${characterOf(value)}`;
      const cells = [
        element('th', { scope: 'row' }, element('code', { text: variable.name })),
        element('td', { text: this.formats.get(variable.id) ?? '' }),
        element('td', { class: 'value' }, shown, ...(changed ? [element('span', { class: 'changed-mark', text: 'changed' })] : [])),
      ];
      return element('tr', { class: changed ? 'changed' : '', 'data-variable': variable.name }, ...cells);
    }));
  }

  showOutput(step) {
    const shown = this.pieces.filter((p) => p.step < step);
    this.outputView.replaceChildren(...shown.map((piece) => {
      const text = shownBytes(this.output.subarray(piece.start, piece.end)).replace(/\r\n/g, '\n');
      return element('button', {
        type: 'button', class: 'output-piece', 'data-step': String(piece.step),
        'aria-label': `${text.trim() || 'a line end'}: go to step ${piece.step + 1}, which wrote it`,
      }, text);
    }));
    if (shown.length === 0) this.outputView.append(element('span', { class: 'unset', text: 'nothing yet' }));
  }
}
