// The steps of a run (web/explain-steps.mjs) that the page and
// scripts/explain --steps walk through: on small traces that show each
// rule, and on the explain build's runs of the build directory
// CONFRAME_EXPLAIN_BUILD names.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { stepsOf } from '../../web/explain-steps.mjs';
import { parseTrace, readable } from '../../web/explain-trace.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = process.env.CONFRAME_EXPLAIN_BUILD ?? path.join(root, 'build/default');
const explain = (args, input) => execFileSync(path.join(root, 'scripts/explain'), ['--build', build, ...args], { input, encoding: 'utf8' });
const sourceOf = (program) => fs.readFileSync(path.join(root, program, `${program}.cpp`), 'utf8');

const int = (n) => ({ format: 'int', decimal: String(n), hex: `0x${(n & 0xffff).toString(16).toUpperCase().padStart(4, '0')}` });
const extended = (n, hex) => ({ format: 'extended', decimal: String(n), hex });
const SOURCE = 'void conframe::main()\n{\n    Int c, s;\n    scan("%d", &s);\n    c = s / 250;\n    print("%d\\n%d\\n", c, s);\n}\n';
const at = (line, column) => ({ line, column });
// Two variables, a read into one, a widening nothing depends on, a store
// into the other and one write of two lines.
const RUN = [
  { ...at(3, 9), op: 'declare', var: 0, value: int(0), initialiser: false },
  { ...at(3, 12), op: 'declare', var: 1, value: int(0), initialiser: false },
  { ...at(4, 5), op: 'scan', format: '%d' },
  { ...at(4, 5), op: 'read', var: 1, conversion: '%d', skipped: 0, taken: '300', stopped: 'end of input', status: 'assigned', stored: int(300) },
  { ...at(5, 9), op: 'widen', operands: [int(300)], result: extended(300, '0x40079600000000000000'), flags: [], exact: true },
  { ...at(5, 9), op: 'divide', operands: [int(300), int(250)], result: int(1), flags: [], exact: true },
  { ...at(5, 5), op: 'assign', var: 0, value: int(1) },
  { ...at(6, 5), op: 'write', format: '%d\n%d\n', text: '1\n300\n', parts: [] },
  { ...at(6, 5), op: 'write', format: '%d', text: 'x', parts: [] },
  { ...at(6, 5), op: 'end', status: 0 },
];

test('each event a step in the order of the run, each variable\'s value after it, the widening folded into the next', () => {
  const { variables, steps } = stepsOf(RUN, SOURCE);
  assert.deepEqual(variables.map((v) => [v.id, v.line, v.declaredAt]), [[0, 3, 0], [1, 3, 1]]);
  assert.deepEqual(steps.map((s) => s.op), ['declare', 'declare', 'scan', 'read', 'divide', 'assign', 'write', 'write', 'end']);
  const decimals = (s) => s.values.map((v) => v?.decimal ?? null);
  assert.deepEqual(steps.map(decimals), [
    ['0', null], ['0', '0'], ['0', '0'], ['0', '300'], ['0', '300'], ['1', '300'], ['1', '300'], ['1', '300'], ['1', '300'],
  ]);
  assert.deepEqual(steps.map((s) => s.changed), [0, 1, null, 1, null, 0, null, null, null]);
  assert.deepEqual(steps.map((s) => s.folded.length), [0, 0, 0, 0, 1, 0, 0, 0, 0]);
  assert.match(steps[4].folded[0], /300/);
  assert.ok(steps.every((s) => !s.waiting));
});

test('a variable whose initial value is stored before its declaration exists from that store on', () => {
  const single = { format: 'single', decimal: '1.5', hex: '0x3FC00000' };
  const events = [
    { ...at(3, 9), op: 'declare', var: 0, value: int(7), initialiser: true },
    { ...at(3, 16), op: 'round', var: 1, operands: [extended(1.5, '0x3FFFC000000000000000')], result: single, flags: [], exact: true },
    { ...at(3, 16), op: 'declare', var: 1, value: single, initialiser: true },
    { ...at(4, 5), op: 'end', status: 0 },
  ];
  const { variables, steps } = stepsOf(events, SOURCE);
  assert.deepEqual(variables.map((v) => [v.id, v.declaredAt]), [[0, 0], [1, 1]]);
  assert.deepEqual(steps.map((s) => s.changed), [0, 1, 1, null]);
  assert.deepEqual(steps[1].values.map((v) => v?.decimal ?? null), ['7', '1.5']);
});

test('each write owns its bytes of the console\'s output, each line end as CR LF', () => {
  const { steps, stepOfOutput } = stepsOf(RUN, SOURCE);
  const writes = steps.map((s, i) => [i, s]).filter(([, s]) => s.op === 'write').map(([i]) => i);
  assert.deepEqual(steps.map((s) => s.output), [[0, 0], [0, 0], [0, 0], [0, 0], [0, 0], [0, 0], [0, 8], [8, 9], [9, 9]]);
  // "1\r\n300\r\n" then "x".
  assert.deepEqual([0, 1, 2, 7, 8, 9].map(stepOfOutput), [writes[0], writes[0], writes[0], writes[0], writes[1], -1]);
});

test('a run that waits ends at a waiting scan; one that has ended or stopped does not wait', () => {
  const cases = [
    ['waits at its read', RUN.slice(0, 3), true],
    ['has read', RUN.slice(0, 4), false],
    ['ended', RUN, false],
    ['aborted at its read', [...RUN.slice(0, 3), { ...at(4, 5), op: 'abort', message: 'Abnormal program termination' }], false],
    ['ended at its read', [...RUN.slice(0, 3), { ...at(4, 5), op: 'end', status: 0 }], false],
  ];
  for (const [what, events, waiting] of cases) {
    const { steps } = stepsOf(events, SOURCE);
    assert.equal(steps.at(-1).waiting, waiting, what);
    assert.ok(steps.slice(0, -1).every((s) => !s.waiting), what);
  }
});

test('freightcharge 3.7,10.5,250: p after its read, f at its last store, and the write of 9518.2500', () => {
  const { variables, steps, stepOfOutput } = stepsOf(parseTrace(explain(['--json', 'freightcharge'], '3.7,10.5,250')), sourceOf('freightcharge'));
  assert.deepEqual(variables.map((v) => [v.name, v.line]), [['c', 9], ['s', 9], ['p', 10], ['w', 10], ['d', 10], ['f', 10]]);
  const id = (name) => variables.find((v) => v.name === name).id;
  const value = (step, name) => readable(step.values[id(name)]);
  const read = steps.findIndex((s) => s.op === 'read');
  assert.equal(steps[read].changed, id('p'));
  assert.equal(value(steps[read], 'p'), '3.70000005…');
  assert.equal(value(steps[read - 1], 'p'), '0');
  const stores = steps.filter((s) => s.changed === id('f'));
  assert.equal(value(stores.at(-1), 'f'), '9518.25');
  assert.equal(stores.at(-1).line, 32);
  const write = steps.findIndex((s) => s.op === 'write');
  const at = 'freight=      '.length;
  for (const offset of [at, at + '9518.2500'.length - 1]) assert.equal(stepOfOutput(offset), write);
  assert.equal(stepOfOutput(at + '9518.2500'.length), -1);
  assert.match(explain(['--steps', 'freightcharge'], '3.7,10.5,250'), /stored 3\.70000005… \(single\) into p\n +p = 3\.70000005… \(single\)\n/);
});

test('scripts/explain --steps shows the steps of the run, in order, with their lines and words', () => {
  const trace = parseTrace(explain(['--json', 'freightcharge'], '3.7,10.5,250'));
  const { steps } = stepsOf(trace, sourceOf('freightcharge'));
  const view = explain(['--steps', 'freightcharge'], '3.7,10.5,250');
  const shown = view.split('\n').map((l) => l.match(/^ *(\d+) {2}line +(\d+) {2}(.*)$/)).filter(Boolean);
  assert.deepEqual(shown.map((m) => [Number(m[1]), Number(m[2]), m[3]]), steps.map((s, i) => [i + 1, s.line, s.words]));
  assert.doesNotMatch(view, /widen/);
  assert.match(view, /standard output: "freight=      9518\.2500"\nstatus 0\n$/);
});

test('elsebind: the assignments that never run are never a step; quadroot 1,1e20,1 steps up to its stop', () => {
  const lines = new Set(stepsOf(parseTrace(explain(['--json', 'elsebind'], '')), sourceOf('elsebind')).steps.map((s) => s.line));
  for (const n of [9, 11, 12, 13, 15, 18, 19]) assert.ok(lines.has(n), `line ${n}`);
  for (const n of [14, 16]) assert.ok(!lines.has(n), `line ${n}`);
  const { variables, steps } = stepsOf(parseTrace(explain(['--json', 'quadroot'], '1,1e20,1')), sourceOf('quadroot'));
  const stop = steps.findIndex((s) => s.op === 'stop');
  assert.equal(steps[stop].line, 16);
  assert.deepEqual(steps.slice(stop + 1).map((s) => s.op), ['end']);
  assert.ok(!steps.some((s) => s.line > 16));
  // The store that overflows stops the run before disc takes a value.
  const disc = variables.find((v) => v.name === 'disc').id;
  assert.equal(steps[stop - 1].op, 'round');
  assert.equal(steps[stop - 1].changed, null);
  assert.equal(steps[stop].values[disc].decimal, '0');
  assert.doesNotMatch(explain(['--steps', 'quadroot'], '1,1e20,1'), /disc = inf/);
});
