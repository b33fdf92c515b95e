// The reader of the trace (web/explain-trace.mjs) on runs of the explain
// build of CONFRAME_EXPLAIN_BUILD: the variables' names found in each
// program's own declarations, and the learner's words for what a run did.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { annotate, describe, isQuietWidening, namesOf, parseTrace } from '../../web/explain-trace.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = process.env.CONFRAME_EXPLAIN_BUILD ?? path.join(root, 'build/default');

function run(program, input, { fixture = false } = {}) {
  const binary = fixture ? path.join(build, 'explain-fixtures/explain', program) : path.join(build, 'explain', program);
  const r = spawnSync(binary, ['--trace-fd=3'], { input, stdio: ['pipe', 'pipe', 'pipe', 'pipe'] });
  const sourcePath = fixture ? path.join(root, 'tests/explain/fixtures', `${program}.cpp`) : path.join(root, program, `${program}.cpp`);
  const source = fs.readFileSync(sourcePath, 'utf8');
  return { events: annotate(parseTrace(r.output[3].toString('latin1')), source), source };
}

// The names each program declares, in the order it declares them.
const DECLARED = [
  ['quadroot', '1,-3,2', ['a', 'b', 'c', 'disc', 'x1', 'x2', 'realpart', 'imagpart']],
  ['freightcharge', '3.7,10.5,250', ['c', 's', 'p', 'w', 'd', 'f']],
  ['sortthree', '3,1,2', ['a', 'b', 'c', 't']],
  ['gradeband', '95', ['grade', 'x']],
  ['leapyear', '1900', ['year', 'leap']],
  ['lowerchar', 'G', ['ch']],
  ['stepfunc', '13', ['x', 'y']],
  ['switchnest', '', ['a', 'b', 'c']],
  ['maxthree', '', ['x', 'y', 'z', 'max']],
  ['logicshow', '', ['x', 'y', 'z']],
  ['elsebind', '', ['a', 'x', 'y', 'ok1', 'ok2']],
  ['ifnest', '', ['x', 'y', 'z']],
  ['declarators', '', ['a', 'x', 'n', 's', 't', 'ch'], { fixture: true }],
];

const STORES = new Set(['assign', 'round', 'read']);

test('every variable is named from its declaration, and every store names the variable its line stores into', () => {
  for (const [program, input, declared, how] of DECLARED) {
    const { events, source } = run(program, input, how);
    const names = namesOf(events, source);
    const declares = events.filter((e) => e.op === 'declare');
    assert.deepEqual(declares.map((e) => e.var), declared.map((_, i) => i), program);
    assert.deepEqual(declares.map((e) => names.get(e.var)), declared, program);
    const lines = source.split('\n');
    for (const e of events.filter((x) => STORES.has(x.op) && x.var !== undefined)) {
      const name = names.get(e.var);
      const store = e.op === 'read' ? new RegExp(`&${name}\\b`) : new RegExp(`\\b${name}\\s*=[^=]`);
      assert.match(lines[e.line - 1], store, `${program} line ${e.line}: ${e.op} into ${name}`);
    }
    // A store into a variable always names it: a round into a single that
    // stores, every assignment and every read that stored.
    for (const e of events.filter((x) => x.op === 'assign' || (x.op === 'read' && x.stored))) {
      assert.notEqual(e.var, undefined, `${program}: ${JSON.stringify(e)}`);
    }
  }
});

// The values of all variables after the last event, rebuilt from the
// declarations and the stores that name them, are what the program wrote.
test('the variables rebuilt from the trace hold what freightcharge and elsebind wrote', () => {
  const rebuild = (events) => {
    const values = new Map();
    for (const e of events) {
      if (e.op === 'declare') values.set(e.var, e.value.decimal);
      else if (e.var !== undefined && e.op === 'assign') values.set(e.var, e.value.decimal);
      else if (e.var !== undefined && e.op === 'round') values.set(e.var, e.result.decimal);
      else if (e.var !== undefined && e.op === 'read' && e.stored) values.set(e.var, e.stored.decimal);
    }
    return values;
  };
  const freight = run('freightcharge', '3.7,10.5,250');
  const names = namesOf(freight.events, freight.source);
  const byName = (values) => Object.fromEntries([...values].map(([k, v]) => [names.get(k), v]));
  assert.deepEqual(byName(rebuild(freight.events)),
    { c: '1', s: '250', p: '3.7000000476837158203125', w: '10.5', d: '2', f: '9518.25' });
  const elsebind = run('elsebind', '');
  const elseNames = namesOf(elsebind.events, elsebind.source);
  const last = rebuild(elsebind.events);
  assert.equal(last.get([...elseNames].find(([, n]) => n === 'a')[0]), '-1');
});

// A declaration with a value is a step of its own, on its line.
test('Int a = 100, x = 10 gives two declarations with their values', () => {
  const { events, source } = run('declarators', '', { fixture: true });
  const names = namesOf(events, source);
  const first = events.filter((e) => e.op === 'declare' && e.line === 8);
  assert.deepEqual(first.map((e) => [names.get(e.var), e.value.decimal, e.initialiser]), [['a', '100', true], ['x', '10', true]]);
  assert.equal(describe(first[0], { names }).text, 'a = 100 (int), declared');
  // The single declared without a value, then given 2.5 * 2.0.
  const s = [...names].find(([, n]) => n === 's')[0];
  assert.equal(describe(events.find((e) => e.op === 'round' && e.var === s), { names }).text,
    'round 5 (extended) into 5 (single), exactly, stored into s');
});

const words = (program, input, op, pick = () => true) => {
  const { events, source } = run(program, input);
  const names = namesOf(events, source);
  return events.filter((e) => e.op === op && pick(e)).map((e) => describe(e, { names }).text);
};

test('the words a learner reads for the cases that misled one', () => {
  const cases = [
    // A 16-bit wrap and a dropped remainder are named.
    ['stepfunc', '32767', 'add', () => true, '32767 + 10 wraps to -32759 (int)'],
    ['freightcharge', '1,1,300', 'divide', (e) => e.operands[0].format === 'int', '300 / 250 = 1 (int), remainder dropped'],
    // A read that wrapped, and digits left unread.
    ['stepfunc', '40000', 'read', () => true, 'read %d: took 40000, stored -25536 into x, wrapped; stopped: end of input'],
    ['stepfunc', '99999999999', 'read', () => true, 'read %d: took 9999999999, stored -1 into x, wrapped; stopped: the number is complete, the digits after it left unread'],
    // The ! of a comparison: its outcome, then the negation.
    ['quadroot', '1,-3,2', 'not', (e) => e.line === 12, '! of true (1) is false'],
    // A constant as written and as held.
    ['quadroot', '1,-3,2', 'widen', (e) => e.constant && e.line === 12, 'constant 1e-6, held as 9.9999999999999995e-7… (double)'],
    // An overflowing store that stops the run stores nothing.
    ['quadroot', '1,1e20,1', 'round', (e) => e.line === 16, 'round 1.0000000400817551e+40… (extended) into disc: too large for a single, overflow; the run stops'],
    // The line end of a write as standard output has it.
    ['elsebind', '', 'write', () => true, 'write "-1\\r\\n": %d of -1 gives "-1"'],
  ];
  for (const [program, input, op, pick, expected] of cases) {
    assert.deepEqual(words(program, input, op, pick), [expected], `${program} ${input} ${op}`);
  }
});

test('a fault stop says what it lost from the buffer of a redirected standard output', () => {
  assert.deepEqual(words('quadroot', '1,1e20,1', 'stop'),
    ['floating-point fault stop: "Overflow"; the output still held in its buffer, "The equation", is lost; nothing later runs, status 1']);
});

test('a field longer than the characters shown says how many were taken', () => {
  for (const length of [1024, 1025, 2001]) {
    const [text] = words('stepfunc', `${'0'.repeat(length - 1)}7`, 'read');
    if (length > 1024) assert.match(text, new RegExp(`…" \\(${length} characters\\)`), String(length));
    else assert.doesNotMatch(text, /characters\)/, String(length));
  }
});

test('a switch says which case it chose, a fall-through and a switch that matches no case', () => {
  assert.deepEqual(words('switchnest', '', 'switch'),
    ['switch on 1: case 1 chosen', 'switch on 0: matches no case, nothing in the switch runs', 'switch on 1: case 1 chosen']);
  const { events, source } = run('switchnest', '');
  const fell = events.filter((e) => e.fallsInto);
  assert.deepEqual(fell.map((e) => [e.line, e.fallsInto]), [[19, '0']]);
  assert.match(describe(fell[0]).text, /^no break: falls through into case 0; /);
  assert.deepEqual(words('gradeband', '55', 'switch'), ['switch on 5: no case matches, default chosen']);
  assert.deepEqual(words('freightcharge', '1,1,-300', 'switch'), ['switch on -1: matches no case, nothing in the switch runs']);
  assert.ok(source.length > 0);
});

test('&& and || say which operands they did not evaluate', () => {
  assert.deepEqual(words('maxthree', '', 'test', (e) => e.line === 18),
    ['condition is false; && needs no more: y > z not evaluated']);
  // Both operands evaluated: nothing was skipped.
  assert.deepEqual(words('maxthree', '', 'test', (e) => e.line === 16), ['condition is true', 'condition is false']);
  assert.deepEqual(words('lowerchar', 'a', 'test'), ['condition is true', 'condition is false']);
  assert.deepEqual(words('lowerchar', '!', 'test'), ['condition is false; && needs no more: ch <= \'Z\' not evaluated']);
});

test('exact widenings that change nothing fold away; the operations of freightcharge line 32 stay', () => {
  const { events } = run('freightcharge', '3.7,10.5,250');
  const line = events.filter((e) => e.line === 32);
  // Which operand a compiler evaluates first is its own choice: the ops in any order.
  const shown = line.filter((e) => !isQuietWidening(e)).map((e) => e.op).sort();
  assert.deepEqual(shown, ['divide', 'multiply', 'multiply', 'multiply', 'round', 'subtract']);
  // A constant the console holds otherwise than it was written stays.
  const quad = run('quadroot', '1,-3,2').events.filter((e) => e.line === 12 && e.constant);
  assert.deepEqual(quad.map(isQuietWidening), [false]);
});
