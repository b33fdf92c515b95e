// A run of an explain build as steps, in the order the run performed them
// (docs/explain.md): each event of the trace one step, with its words, the
// variable it wrote, every variable's value after it and the part of the
// console's output it wrote. The exact widenings that change nothing are
// no step of their own: they go with the step that follows them.
import * as trace from './explain-trace.mjs';

// The events that end a run; a trace without one is of a run still going.
const ENDS = new Set(['end', 'abort']);

// The variable an event stores into, with the value it stores, or null.
function store(event) {
  if (event.var === undefined || event.var === null) return null;
  switch (event.op) {
  case 'declare': return { id: event.var, value: event.value ?? null };
  case 'assign': return { id: event.var, value: event.value };
  case 'round':
  case 'truncate': return { id: event.var, value: event.result };
  case 'read': return event.stored ? { id: event.var, value: event.stored } : null;
  default: return null;
  }
}

// What a write puts on the console: standard output turns each line feed
// into CR LF.
export function consoleText(text) {
  return text.replace(/\r?\n/g, '\r\n');
}

export function stepsOf(trail, source) {
  // What the source tells beyond the trace goes into the words.
  const events = trace.annotate(trail, source);
  const names = trace.namesOf(events, source);
  const words = (event) => trace.describe(event, { names });
  const count = events.reduce((n, e) => Math.max(n, (store(e)?.id ?? -1) + 1), 0);
  const values = new Array(count).fill(null);
  // The step at which each variable comes into being: its declaration, or
  // the store of its initial value that comes just before it.
  const firstStep = new Map();
  const declarations = [];
  const steps = [];
  let folded = [];
  let written = 0;
  events.forEach((event, i) => {
    if (trace.isQuietWidening(event)) {
      folded.push(words(event).text);
      return;
    }
    if (event.op === 'declare') declarations.push(event);
    // A store that raises a fault stops the run before the value lands.
    const stored = events[i + 1]?.op === 'stop' ? null : store(event);
    if (stored) {
      values[stored.id] = stored.value;
      if (!firstStep.has(stored.id)) firstStep.set(stored.id, steps.length);
    }
    const text = event.op === 'write' ? consoleText(event.text) : '';
    const { text: said, tone } = words(event);
    steps.push({
      line: event.line, column: event.column, op: event.op, words: said, tone, folded,
      changed: stored ? stored.id : null, values: values.slice(), output: [written, written + text.length],
      waiting: false, event,
    });
    written += text.length;
    folded = [];
  });
  if (folded.length && steps.length) steps[steps.length - 1].folded.push(...folded);
  const last = steps[steps.length - 1];
  if (last && last.op === 'scan' && !events.some((e) => ENDS.has(e.op))) last.waiting = true;
  const variables = declarations.sort((a, b) => a.var - b.var).map((e) => ({
    id: e.var, name: names.get(e.var) ?? `#${e.var}`, line: e.line, declaredAt: firstStep.get(e.var),
  }));
  // The steps that wrote, in the order of their bytes: a search by halves.
  const writers = steps.map((s, i) => i).filter((i) => steps[i].output[1] > steps[i].output[0]);
  const stepOfOutput = (offset) => {
    let low = 0;
    let high = writers.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (steps[writers[middle]].output[1] <= offset) low = middle + 1;
      else high = middle;
    }
    const found = writers[low];
    return found !== undefined && steps[found].output[0] <= offset ? found : -1;
  };
  return { variables, steps, stepOfOutput };
}
