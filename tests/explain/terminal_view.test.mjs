// The terminal view of scripts/explain, on the explain build of the build
// directory CONFRAME_EXPLAIN_BUILD names, and the reader's rounding it
// shares with the page.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { roundDecimal } from '../../web/explain-trace.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = process.env.CONFRAME_EXPLAIN_BUILD ?? path.join(root, 'build/default');
const script = path.join(root, 'scripts/explain');

const explain = (args, input) => execFileSync(script, ['--build', build, ...args], { input, encoding: 'utf8' });
const marks = (view) => new Map(view.split('\n').map((l) => l.match(/^([>\- ]) +(\d+)(?:  |$)/)).filter(Boolean)
  .map((m) => [Number(m[2]), m[1]]));

test('freightcharge: each line that ran or did not, in plain text into a pipe', () => {
  const view = explain(['freightcharge'], '3.7,10.5,250');
  assert.doesNotMatch(view, /\x1b\[/);
  const m = marks(view);
  assert.equal(m.size, 34);
  for (const line of [12, 13, 16, 17, 19, 32, 33]) assert.equal(m.get(line), '>', `line ${line}`);
  for (const line of [14, 18, 21, 25, 29, 30]) assert.equal(m.get(line), '-', `line ${line}`);
  for (const line of [9, 10, 15, 20, 34]) assert.equal(m.get(line), ' ', `line ${line}`);
  assert.match(view, /round 9518\.2501226663589… \(extended\) into 9518\.25 \(single\), inexactly, stored into f/);
  // The one inexact product of line 32 says it was rounded; the exact ones do not.
  const line32 = view.split('\n').slice(view.split('\n').findIndex((l) => /^> 32 /.test(l)) + 1)
    .filter((l, i, all) => all.slice(0, i + 1).every((x) => /^ +· /.test(x)));
  assert.deepEqual(line32.filter((l) => / × /.test(l)).map((l) => l.endsWith(', rounded')), [false, false, true]);
  assert.match(view, /standard output: "freight=      9518\.2500"\nstatus 0\n$/);
});

test('elsebind: the assignments that never ran are marked', () => {
  const m = marks(explain(['elsebind'], ''));
  assert.equal(m.get(14), '-');
  assert.equal(m.get(16), '-');
  assert.equal(m.get(18), '>');
});

test('--exact gives every digit, --json the trace the program wrote', () => {
  assert.match(explain(['--exact', 'freightcharge'], '3.7,10.5,250'), /stored 3\.7000000476837158203125 \(single\)/);
  const binary = path.join(build, 'explain/quadroot');
  const own = spawnSync(binary, ['--trace-fd=3'], { input: '1,1e20,1', stdio: ['pipe', 'pipe', 'pipe', 'pipe'] }).output[3].toString('latin1');
  assert.equal(explain(['--json', 'quadroot'], '1,1e20,1'), own);
});

// Rounding to significant digits, ties to even, against BigInt arithmetic.
test('roundDecimal rounds like exact integer arithmetic', () => {
  let seed = 12345n;
  const next = () => (seed = (seed * 6364136223846793005n + 1442695040888963407n) % (1n << 64n));
  for (let i = 0; i < 2000; ++i) {
    const n = next() % 10n ** (next() % 30n + 1n);
    const scale = Number(next() % 25n);
    const digits = Number(next() % 20n) + 1;
    const text = n.toString().padStart(scale + 1, '0');
    const decimal = scale ? `${text.slice(0, -scale)}.${text.slice(-scale)}` : text;
    // The expected value: n rounded to `digits` significant digits, scaled back.
    const length = n.toString().length;
    const drop = BigInt(Math.max(0, length - digits));
    const unit = 10n ** drop;
    let q = n / unit;
    const r = n % unit;
    if (2n * r > unit || (2n * r === unit && q % 2n === 1n)) q += 1n;
    const rounded = q * unit;
    const expected = rounded.toString().padStart(scale + 1, '0');
    const whole = scale ? expected.slice(0, -scale) : expected;
    const fraction = scale ? expected.slice(-scale).replace(/0+$/, '') : '';
    const want = n === 0n ? decimal : (whole.replace(/^0+(?=\d)/, '') + (fraction ? `.${fraction}` : ''));
    const got = roundDecimal(decimal, digits);
    if (length <= digits) assert.equal(got, decimal, decimal);
    else assert.equal(got, want, `${decimal} to ${digits}`);
  }
});

// Columns are the compiler's, so they are left out of the comparison.
test('the example lines of docs/explain.md are lines of the trace they name', () => {
  const withoutColumn = (line) => JSON.stringify({ ...JSON.parse(line), column: undefined });
  const doc = fs.readFileSync(path.join(root, 'docs/explain.md'), 'utf8');
  const example = doc.match(/```json\n([\s\S]*?)```/)[1].trim().split('\n').map(withoutColumn);
  const trace = explain(['--json', 'freightcharge'], '3.7,10.5,250').trim().split('\n').map(withoutColumn);
  for (const line of example) assert.ok(trace.includes(line), line);
});
