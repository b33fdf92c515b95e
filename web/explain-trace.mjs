// The one reader of an explain build's trace (docs/explain.md), for the
// terminal view (scripts/explain) and the page alike: the events grouped by
// the source line they stand on, which lines ran and which did not, and
// each event in words, its values rounded for a reader or exact.

// Significant digits that tell a value from its neighbours in its format.
const READER_DIGITS = { single: 9, double: 17, extended: 21 };

export function parseTrace(text) {
  return text.split('\n').filter((line) => line.trim() !== '').map((line) => JSON.parse(line));
}

export function eventsByLine(events) {
  const lines = new Map();
  for (const event of events) {
    if (!lines.has(event.line)) lines.set(event.line, []);
    lines.get(event.line).push(event);
  }
  return lines;
}

// A decimal expansion rounded to `digits` significant digits, ties to even.
export function roundDecimal(decimal, digits) {
  if (!/^-?[0-9]/.test(decimal)) return decimal;
  const negative = decimal.startsWith('-');
  const [whole, fraction = ''] = (negative ? decimal.slice(1) : decimal).split('.');
  const all = whole + fraction;
  const first = all.search(/[1-9]/);
  if (first < 0 || first + digits >= all.length) return decimal;
  const keep = first + digits;
  const kept = [...all.slice(0, keep)].map(Number);
  const rest = all.slice(keep);
  const up = rest[0] > '5' || (rest[0] === '5' && (/[1-9]/.test(rest.slice(1)) || kept[keep - 1] % 2 === 1));
  let point = whole.length;
  if (up) {
    let i = keep - 1;
    while (i >= 0 && kept[i] === 9) kept[i--] = 0;
    if (i >= 0) {
      kept[i] += 1;
    } else {
      kept.unshift(1);
      point += 1;
    }
  }
  let text = kept.join('');
  if (text.length < point) text += '0'.repeat(point - text.length);
  const integer = text.slice(0, point).replace(/^0+(?=[0-9])/, '') || '0';
  const decimals = text.slice(point).replace(/0+$/, '');
  return (negative ? '-' : '') + integer + (decimals ? `.${decimals}` : '');
}

// Very large and very small magnitudes in scientific form, which a reader
// takes in at a glance.
function scientific(decimal) {
  const negative = decimal.startsWith('-');
  const [whole, fraction = ''] = (negative ? decimal.slice(1) : decimal).split('.');
  const all = (whole + fraction).replace(/^0+/, '');
  const exponent = whole !== '0' ? whole.length - 1 : -(fraction.search(/[1-9]/) + 1);
  const digits = all.replace(/0+$/, '') || '0';
  const mantissa = digits.length > 1 ? `${digits[0]}.${digits.slice(1)}` : digits;
  return `${negative ? '-' : ''}${mantissa}e${exponent < 0 ? '' : '+'}${exponent}`;
}

// The narrowest format that holds an extended value exactly, by the bits
// its significand uses, so that a single widened to extended reads as the
// single did.
function narrowestFormat(value) {
  if (value.format !== 'extended') return value.format;
  let significand = BigInt(`0x${value.hex.slice(6)}`);
  if (significand === 0n) return 'single';
  let used = 64;
  while ((significand & 1n) === 0n) {
    significand >>= 1n;
    used -= 1;
  }
  return used <= 24 ? 'single' : used <= 53 ? 'double' : 'extended';
}

// A value as a reader needs it: the digits its format can tell apart, with
// "…" when digits were rounded away; or, with `exact`, its whole expansion.
export function readable(value, { exact = false } = {}) {
  const { decimal } = value;
  if (exact || !(value.format in READER_DIGITS) || !/^-?[0-9]/.test(decimal)) return decimal;
  const digits = READER_DIGITS[narrowestFormat(value)];
  const rounded = roundDecimal(decimal, digits);
  const [whole, fraction = ''] = rounded.replace('-', '').split('.');
  // Zeros that stand for digits rounded away, or many zeros after the point.
  const wide = (rounded !== decimal && whole.length > digits) || whole.length > 21 || (whole === '0' && /^0{6}/.test(fraction));
  const shown = wide && rounded !== '0' ? scientific(rounded) : rounded;
  return rounded === decimal ? shown : `${shown}…`;
}

const STOPPING = ['invalid', 'divide-by-zero', 'overflow'];
const FORMAT_NAMES = { extended: 'extended', double: 'double', single: 'single', int: 'int', char: 'char' };
const SYMBOLS = { add: '+', subtract: '−', multiply: '×', divide: '/', remainder: '%' };

// A printable character beside its code.
function shownCharacter(value) {
  const code = Number(value.decimal);
  return value.format === 'char' && code >= 32 && code < 127 ? ` ${JSON.stringify(String.fromCharCode(code))}` : '';
}

function shownText(text) {
  return JSON.stringify(text);
}

// The text a write produced as standard output has it: each line feed
// after a carriage return.
function asWritten(text) {
  return text.replace(/\n/g, '\r\n');
}

// A field longer than the characters the trace keeps says how many were taken.
function takenText(event) {
  const shown = shownText(event.taken);
  return event.taken_length ? `${shown.slice(0, -1)}…" (${event.taken_length} characters)` : shown;
}

// The exact value of an int, or null for any other format.
function integerOf(value) {
  return value && (value.format === 'int' || value.format === 'char') ? BigInt(value.decimal) : null;
}

// What 16-bit integer arithmetic does beyond the exact result: a wrap, a
// dropped remainder.
function integerNote(event) {
  const [a, b] = (event.operands ?? []).map(integerOf);
  const r = integerOf(event.result);
  if (a === null || b === null || r === null || b === undefined) return '';
  const exact = { add: a + b, subtract: a - b, multiply: a * b }[event.op];
  if (exact !== undefined) return exact !== r ? 'wraps' : '';
  if (event.op === 'divide' && b !== 0n && a % b !== 0n) return 'remainder dropped';
  return '';
}

// The variable an event stores into, by name when the names are known.
function variableName(event, names) {
  if (event.var === undefined) return '';
  return names?.get(event.var) ?? `variable ${event.var}`;
}

// A read's words: what it took, where it stopped, what it stored and into
// which variable, and a number it had to wrap.
function readWords(event, v, typed, names) {
  const stop = event.stopped === 'character'
    ? `stopped at ${shownText(event.at)}, handed back`
    : event.stopped === 'field complete' && event.conversion !== '%c' && /\d$/.test(event.taken)
      ? 'stopped: the number is complete, the digits after it left unread'
      : `stopped: ${event.stopped}`;
  const skipped = event.skipped ? `skipped ${event.skipped} blank${event.skipped > 1 ? 's' : ''}, ` : '';
  const into = event.var !== undefined ? ` into ${variableName(event, names)}` : '';
  let stored = event.stored ? `stored ${typed(event.stored)}${into}` : 'stored nothing';
  if (event.status === 'fault stop') stored = 'the number is beyond the extended range, stored nothing';
  const typedNumber = event.conversion === '%d' && event.stored && !event.taken_length && /^[+-]?\d+$/.test(event.taken)
    ? BigInt(event.taken) : null;
  if (typedNumber !== null && typedNumber !== BigInt(event.stored.decimal)) {
    return `read ${event.conversion}: ${skipped}took ${typedNumber}, stored ${v(event.stored)}${into}, wrapped; ${stop}`;
  }
  return `read ${event.conversion}: ${skipped}took ${takenText(event)}, ${stop}; ${stored}`;
}

// Whether an event is an exact widening that changes nothing a reader
// sees: the value stays the same, only its format widens. Views fold these
// out of the way and show them on demand.
export function isQuietWidening(event) {
  if (event.op !== 'widen' || event.exact !== true || (event.flags ?? []).length !== 0) return false;
  // A constant stays in view when the console holds it otherwise than it was written.
  return !event.constant || writtenConstant(event.operands[0]) === readable(event.result);
}

// The shortest decimal that gives a constant's double back.
function writtenConstant(double) {
  const number = Number(double.decimal);
  return number !== 0 && Math.abs(number) < 1e-4 ? number.toExponential() : String(number);
}

// The program's code on a line, without its comment.
function codeOf(line) {
  return (line ?? '').replace(/\/\/.*$/, '');
}

// The operands of the one kind of logical operator on a line (`&&` or
// `||`), within the parentheses that hold the first of them; null when the
// line has none, or both kinds.
function logicalOperands(line) {
  const text = codeOf(line);
  const first = text.search(/&&|\|\|/);
  if (first < 0) return null;
  let open = first;
  for (let depth = 0; open >= 0; open--) {
    if (text[open] === ')') depth++;
    else if (text[open] === '(' && depth-- === 0) break;
  }
  const parts = [];
  const kinds = new Set();
  let depth = 0;
  let start = open + 1;
  for (let i = open + 1; i < text.length; i++) {
    const c = text[i];
    if (c === '(') depth++;
    else if (c === ')' && depth-- === 0) {
      parts.push(text.slice(start, i).trim());
      break;
    } else if (depth === 0 && (text.startsWith('&&', i) || text.startsWith('||', i))) {
      kinds.add(text.slice(i, i + 2));
      parts.push(text.slice(start, i).trim());
      start = i + 2;
      i++;
    }
  }
  return kinds.size === 1 ? { operator: [...kinds][0], operands: parts } : null;
}

// The labels of a switch that starts on `line` (numbered from 1): each
// `case N:` or `default:` of its own body, not of a switch nested in it,
// with the line it stands on, and the line its body ends on.
function switchLabels(lines, line) {
  const labels = [];
  let depth = 0;
  let opened = false;
  for (let n = line; n <= lines.length; n++) {
    const text = codeOf(lines[n - 1]);
    const label = /\b(?:case\s+([^:]+)|(default))\s*:/g;
    if (opened && depth === 1) {
      for (const m of text.matchAll(label)) labels.push({ line: n, value: m[2] ? 'default' : m[1].trim() });
    }
    for (const c of text) {
      if (c === '{') {
        depth++;
        opened = true;
      } else if (c === '}') {
        depth--;
      }
    }
    if (opened && depth === 0) return { labels, last: n };
  }
  return { labels, last: lines.length };
}

// What the source tells about a run's events beyond the trace: for a
// switch, the case it chose (`chosen`: the label, "default", or null when
// it matches no case); for an event that runs on from one case's
// statements into the next label's, `fallsInto`; for the last test of a
// condition of `&&` or `||` operands that did not evaluate them all,
// `skipped` (their text) and `operator`. Returns new events; the trace's
// own are left as they are.
export function annotate(events, source) {
  const lines = Array.isArray(source) ? source : source.split('\n');
  const out = events.map((e) => ({ ...e }));
  const regions = [];
  let tests = [];
  const closeTests = () => {
    if (tests.length === 0) return;
    const logical = logicalOperands(lines[tests[0].line - 1]);
    if (logical && tests.length < logical.operands.length) {
      const last = tests[tests.length - 1];
      last.operator = logical.operator;
      last.skipped = logical.operands.slice(tests.length);
    }
    tests = [];
  };
  out.forEach((e, i) => {
    if (i > 0 && out[i - 1].line !== e.line) closeTests();
    if (e.op === 'test') tests.push(e);
    // The label region of each switch the event stands in.
    for (const r of regions) {
      if (e.line <= r.start || e.line > r.last) continue;
      const region = r.labels.filter((l) => l.line <= e.line).pop();
      if (region && r.current && region !== r.current) e.fallsInto = region.value;
      if (region) r.current = region;
    }
    if (e.op === 'switch') {
      const { labels, last } = switchLabels(lines, e.line);
      const value = e.value.decimal;
      const match = labels.find((l) => l.value !== 'default' && Number(l.value) === Number(value));
      const chosen = match ?? labels.find((l) => l.value === 'default') ?? null;
      e.chosen = chosen ? chosen.value : null;
      regions.push({ start: e.line, last, labels, current: null });
    }
  });
  closeTests();
  return out;
}

// A run from one case's statements into the next label's.
function fallThrough(event) {
  return `no break: falls through into ${event.fallsInto === 'default' ? 'default' : `case ${event.fallsInto}`}`;
}

// One event in words: `text`, and `tone` for colour ("true", "false",
// "stop" or ""). `names` (a Map from a variable's number to its name, as
// namesOf gives it) names the variables; `exact` shows every digit.
export function describe(event, options = {}) {
  const words = describeOne(event, options);
  if (!event.fallsInto || event.op === 'test') return words;
  return { ...words, text: `${fallThrough(event)}; ${words.text}` };
}

function describeOne(event, options) {
  const v = (value) => readable(value, options);
  const typed = (value) => `${v(value)}${shownCharacter(value)} (${FORMAT_NAMES[value.format]})`;
  const named = () => variableName(event, options.names);
  const inexact = event.exact === false ? ', rounded' : '';
  const raised = (event.flags ?? []).filter((f) => f !== 'inexact');
  const conditions = raised.length ? `; raises ${raised.join(', ')}` : '';
  // The conditions that stop a run, which its next event shows.
  const stops = raised.some((f) => STOPPING.includes(f));
  switch (event.op) {
  case 'declare': {
    const name = named();
    return event.initialiser
      ? { text: `${name} = ${typed(event.value)}, declared`, tone: '' }
      : { text: `${name} declared, ${typed(event.value)} until assigned`, tone: '' };
  }
  case 'scan':
    return { text: `formatted read ${shownText(event.format)} begins`, tone: '' };
  case 'read':
    return { text: readWords(event, v, typed, options.names), tone: event.status === 'fault stop' ? 'stop' : '' };
  case 'match':
    return event.outcome
      ? { text: `read ${shownText(event.literal)}: matched`, tone: '' }
      : { text: `read ${shownText(event.literal)}: ${event.stopped === 'character' ? `found ${shownText(event.at)}` : event.stopped}; the read ends`, tone: 'false' };
  case 'widen': {
    const [from] = event.operands;
    if (event.constant) {
      const written = writtenConstant(from);
      const held = readable(event.result, { ...options, exact: false });
      return { text: `constant ${written}, held as ${options.exact ? from.decimal : held} (${from.format})${conditions}`, tone: '' };
    }
    return { text: `widen ${typed(from)} to ${event.result.format}, exactly${conditions}`, tone: stops ? 'stop' : '' };
  }
  case 'round':
  case 'truncate': {
    const [from] = event.operands;
    const into = event.var !== undefined ? ` into ${named()}` : '';
    if (raised.includes('overflow')) {
      return { text: `${event.op} ${typed(from)}${into}: too large for a ${event.result.format}, overflow; the run stops`, tone: 'stop' };
    }
    if (event.op === 'truncate' && raised.includes('invalid')) {
      return { text: `truncate ${typed(from)}: no int holds it, invalid; the run stops`, tone: 'stop' };
    }
    const how = event.exact ? 'exactly' : 'inexactly';
    const stored = event.var !== undefined ? `, stored into ${named()}` : '';
    return { text: `${event.op} ${typed(from)} into ${typed(event.result)}, ${how}${stored}${conditions}`, tone: stops ? 'stop' : '' };
  }
  case 'compare': {
    const [a, b] = event.operands;
    return { text: `compare ${v(a)} ${event.relation} ${v(b)}: ${event.outcome}${conditions}`, tone: stops ? 'stop' : String(event.outcome) };
  }
  case 'not': {
    const [a] = event.operands;
    const operand = a.decimal !== '0';
    return { text: `! of ${operand} (${v(a)}) is ${!operand}`, tone: String(!operand) };
  }
  case 'test': {
    const skipped = event.skipped
      ? `; ${event.operator} needs no more: ${event.skipped.join(`, `)} not evaluated`
      : '';
    const into = event.fallsInto ? `${fallThrough(event)}; ` : '';
    return { text: `${into}condition is ${event.outcome}${skipped}`, tone: String(event.outcome) };
  }
  case 'assign':
    return { text: event.var !== undefined ? `store ${typed(event.value)} into ${named()}` : `store ${typed(event.value)}`, tone: '' };
  case 'switch': {
    const chose = event.chosen === undefined ? ''
      : event.chosen === null ? ': matches no case, nothing in the switch runs'
        : event.chosen === 'default' ? ': no case matches, default chosen' : `: case ${event.chosen} chosen`;
    return { text: `switch on ${v(event.value)}${chose}`, tone: '' };
  }
  case 'write': {
    const parts = event.parts.filter((p) => p.conversion).map((p) => `${p.conversion} of ${v(p.value)} gives ${shownText(p.text)}`);
    return { text: `write ${shownText(asWritten(event.text))}${parts.length ? `: ${parts.join('; ')}` : ''}`, tone: '' };
  }
  case 'stop': {
    const lost = event.lost ? `; the output still held in its buffer, ${shownText(asWritten(event.lost))}, is lost` : '';
    return { text: `floating-point fault stop: "${event.condition}"${lost}; nothing later runs, status 1`, tone: 'stop' };
  }
  case 'abort':
    return { text: `${event.message}: status 3`, tone: 'stop' };
  case 'end':
    return { text: `the run ends with status ${event.status}`, tone: '' };
  default: {
    const operands = event.operands ?? [];
    if (event.fault) {
      return { text: `${v(operands[0])} ${SYMBOLS[event.op]} ${v(operands[1])}: ${event.fault}; the run aborts`, tone: 'stop' };
    }
    const symbol = SYMBOLS[event.op];
    const expression = symbol && operands.length === 2
      ? `${v(operands[0])} ${symbol} ${v(operands[1])}`
      : `${event.op} ${operands.map(v).join(', ')}`;
    const note = integerNote(event);
    if (note === 'remainder dropped') {
      return { text: `${expression} = ${typed(event.result)}, remainder dropped`, tone: '' };
    }
    if (note) return { text: `${expression} wraps to ${typed(event.result)}`, tone: '' };
    const result = event.result ? ` = ${typed(event.result)}` : '';
    return { text: `${expression}${result}${inexact}${conditions}`, tone: stops ? 'stop' : '' };
  }
  }
}

// Lines that hold nothing a run records: no code, or code that records no
// event of its own (declarations, else, break, return, labels, braces).
const SILENT = /^(?:$|#|using\b|void\s+conframe::main\b|(?:Int|Char|Single|Double|Ext)\s|else$|break;$|return;$|\[\[fallthrough\]\];$|default:$|case\s[^:]*:$)/;

function code(line) {
  return line.replace(/\/\/.*$/, '').replace(/[{}]/g, '').trim();
}

// An event that shows its line ran: any but the declaration of a variable
// without a value, which does nothing.
function shows_run(event) {
  return !(event.op === 'declare' && event.initialiser === false);
}

// For each source line (numbered from 1): "ran", "not run" or "" when the
// line holds nothing a run would record.
export function lineStates(sourceLines, byLine) {
  return sourceLines.map((line, i) => {
    if ((byLine.get(i + 1) ?? []).some(shows_run)) return 'ran';
    return SILENT.test(code(line)) ? '' : 'not run';
  });
}

const DECLARATION = /\b(?:Int|Char|Single)\s+(?=[A-Za-z_])/g;

// The declarators of a declaration that starts at `from` in `text` (a line
// without its comment): each name with the columns (from 1) its declarator
// spans, up to the comma, semicolon or parenthesis that ends it.
function declaratorsFrom(text, from) {
  const found = [];
  let depth = 0;
  let start = from;
  for (let i = from; i <= text.length; i++) {
    const c = text[i];
    if (c === '(' || c === '{') depth++;
    else if ((c === ')' || c === '}') && depth > 0) depth--;
    else if (i === text.length || (depth === 0 && (c === ',' || c === ';' || c === ')'))) {
      const name = text.slice(start).match(/^\s*([A-Za-z_]\w*)/);
      if (name) found.push({ name: name[1], first: start + 1, last: i });
      if (c !== ',') break;
      start = i + 1;
    }
  }
  return found;
}

// Every declarator of a source line, in order.
function declaratorsOf(line) {
  const text = line.replace(/\/\/.*$/, '');
  const found = [];
  for (const m of text.matchAll(DECLARATION)) found.push(...declaratorsFrom(text, m.index + m[0].length));
  return found;
}

// The name of each variable, by its number, as the program's source
// declares it: the declarator of the `declare` event's line whose columns
// hold the event's column (the compilers name a place in the declarator,
// the name or the value), or else the declarator in the same order among
// the line's declarations.
export function namesOf(events, source) {
  const lines = (Array.isArray(source) ? source : source.split('\n'));
  const names = new Map();
  const seen = new Map();
  for (const event of events) {
    if (event.op !== 'declare') continue;
    const declarators = declaratorsOf(lines[event.line - 1] ?? '');
    if (declarators.length === 0) continue;
    const order = seen.get(event.line) ?? 0;
    seen.set(event.line, order + 1);
    const at = declarators.find((d) => event.column >= d.first && event.column <= d.last);
    names.set(event.var, (at ?? declarators[order % declarators.length]).name);
  }
  return names;
}

// Which way a line's conditions went: the outcome of each test on it.
export function conditionsOf(events) {
  return events.filter((e) => e.op === 'test').map((e) => e.outcome);
}
