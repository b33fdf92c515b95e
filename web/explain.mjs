// The page's Explain switch. When it is on (a link turns it on with
// &explain=1), a run uses the program's explain build (explain/<name>.wasm),
// whose trace comes on handle 3 (docs/explain.md), and once the run has
// ended the program's source is shown beside the console: which lines ran
// and which did not, which way each condition went, and each line's values
// at a glance; a line opens to its events in words with the exact values.
// From there the run can be walked through step by step (web/stepper.mjs),
// after it has ended or while it waits for input.
import { element } from './element.mjs';
import { servedName } from './served-name.mjs';

// The reader of the trace and the stepper, with its style, load with the
// first explanation.
const reader = () => import('./explain-trace.mjs');
let stepperStyle;
const styled = () => {
  stepperStyle ??= new Promise((resolve) => {
    const link = element('link', { rel: 'stylesheet', href: './stepper.css' });
    link.addEventListener('load', resolve);
    link.addEventListener('error', resolve);
    document.head.append(link);
  });
  return stepperStyle;
};
const stepping = () => Promise.all([import('./explain-steps.mjs'), import('./stepper.mjs'), styled()]);

// What a line shows at a glance: its conditions, what it stored, read and
// wrote, and a stop; each value rounded for a reader.
function glance(events, readable, names) {
  const items = [];
  for (const event of events) {
    switch (event.op) {
    case 'declare':
      if (event.initialiser) items.push({ text: `${names.get(event.var) ?? ''} = ${readable(event.value)}`, kind: 'value' });
      break;
    case 'compare': {
      const [a, b] = event.operands;
      items.push({ text: `${readable(a)} ${event.relation} ${readable(b)}`, kind: 'value' });
      break;
    }
    case 'test': items.push({ text: String(event.outcome), kind: String(event.outcome) }); break;
    case 'read': if (event.stored) items.push({ text: `read ${readable(event.stored)}`, kind: 'value' }); break;
    case 'round':
      if (event.result.format === 'single') items.push({ text: `= ${readable(event.result)}`, kind: 'value' });
      break;
    case 'truncate':
    case 'assign': items.push({ text: `= ${readable(event.result ?? event.value)}`, kind: 'value' }); break;
    case 'switch': items.push({ text: `switch ${readable(event.value)}`, kind: 'value' }); break;
    case 'write': items.push({ text: JSON.stringify(event.text), kind: 'value' }); break;
    case 'stop': items.push({ text: event.condition, kind: 'stop' }); break;
    default: break;
    }
  }
  return items;
}

function lineView(number, text, state, events, { describe, readable }, names) {
  const code = element('code', { text: text || ' ' });
  const head = [element('span', { class: 'number', text: String(number) }), code];
  const item = element('li', { class: `line ${state.replace(' ', '-')}`.trim(), 'data-line': String(number) });
  if (events.length === 0) {
    item.append(...head);
    if (state === 'not run') item.append(element('span', { class: 'glance' }, element('span', { class: 'chip idle', text: 'did not run' })));
    return item;
  }
  const chips = element('span', { class: 'glance' },
    ...glance(events, readable, names).map((g) => element('span', { class: `chip ${g.kind}`, text: g.text })));
  const details = element('details');
  details.append(
    element('summary', {}, ...head, chips),
    element('ol', { class: 'events' },
      ...events.map((event) => {
        const { text: words, tone } = describe(event, { exact: true, names });
        return element('li', { class: tone ? `tone-${tone}` : '', text: words });
      })),
  );
  item.append(details);
  return item;
}

export class ExplainView {
  // `place` holds the switch; `view` the source once a run has ended, in
  // the place of `replaces`, the plain source.
  // `onStep` hears of each step the learner goes to.
  constructor({ place, view, replaces, params, onChange, onStep }) {
    this.view = view;
    this.replaces = replaces;
    this.onStep = onStep;
    this.sources = new Map();
    this.shown = 0;
    // The step a link names, taken by the first run that ends.
    this.linkedStep = Number(params.get('step')) || 0;
    view.addEventListener('keydown', (event) => this.stepper?.key(event));
    this.input = element('input', { type: 'checkbox', id: 'explain-switch' });
    this.input.checked = params.get('explain') === '1';
    this.input.addEventListener('change', () => onChange(this.on));
    place.prepend(element('label', { class: 'explain-switch', for: 'explain-switch' }, this.input, 'Explain'));
    this.clear();
  }

  get on() {
    return this.input.checked;
  }

  // The file a run of the program loads.
  programFile(name) {
    return this.on ? `explain/${name}` : name;
  }

  // The step the stepper shows, 0 before the first.
  get step() {
    return this.stepper?.step ?? 0;
  }

  clear() {
    this.shown += 1;
    this.stepper = null;
    this.view.replaceChildren();
    this.view.hidden = true;
    if (this.replaces) this.replaces.hidden = false;
    delete this.view.dataset.program;
    delete this.view.dataset.state;
  }

  async sourceOf(name) {
    if (!this.sources.has(name)) {
      this.sources.set(name, fetch(servedName(`sources/${name}.cpp`)).then((r) => (r.ok ? r.text() : '')).catch(() => ''));
    }
    return this.sources.get(name);
  }

  // The run so far: `output` the console's bytes; `ended` once it has;
  // `source` that of a program of one's own, which no file holds.
  async show(name, traceBytes, { output = new Uint8Array(0), ended = true, source: given } = {}) {
    if (!this.on || !traceBytes) return;
    const shown = ++this.shown;
    const source = given ?? await this.sourceOf(name);
    const [trace, [steps, stepper]] = await Promise.all([reader(), stepping()]);
    if (!source || shown !== this.shown) return;
    const lines = source.replace(/\n$/, '').split('\n');
    const text = Array.from(traceBytes, (b) => String.fromCharCode(b)).join('');
    const events = trace.annotate(trace.parseTrace(text), lines);
    const names = trace.namesOf(events, lines);
    const byLine = trace.eventsByLine(events);
    const states = trace.lineStates(lines, byLine);
    const list = element('ol', { class: 'source' }, ...lines.map((l, i) => lineView(i + 1, l, states[i], byLine.get(i + 1) ?? [], trace, names)));
    this.view.replaceChildren(
      element('p', { class: 'explain-legend', text: `How ${name} ran: lines that ran are marked, lines that did not `
        + 'are faded; each condition shows which way it went. Open a line for its operations with their exact values, '
        + 'or step through the run.' }),
      list,
    );
    const before = this.stepper;
    this.stepper = new stepper.Stepper({
      view: this.view, list, model: steps.stepsOf(events, source), output, readable: trace.readable,
      onStep: (n) => this.onStep?.(n), exact: before?.exact,
    });
    const wanted = this.linkedStep || before?.step || 0;
    if (ended) this.linkedStep = 0;
    if (wanted && (ended || wanted <= this.stepper.last)) this.stepper.go(wanted);
    this.view.dataset.program = name;
    this.view.dataset.state = ended ? 'ended' : 'waiting';
    this.view.hidden = false;
    if (this.replaces) this.replaces.hidden = true;
  }
}
