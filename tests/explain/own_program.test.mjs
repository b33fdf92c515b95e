// scripts/explain FILE.cpp: a program of one's own built against the
// explain frame of the build CONFRAME_EXPLAIN_BUILD names, and explained.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const build = process.env.CONFRAME_EXPLAIN_BUILD ?? path.join(root, 'build/default');
const explain = (file, input = '') => spawnSync(path.join(root, 'scripts/explain'), ['--build', build, file],
  { input, encoding: 'utf8' });

test('elsebind with its else on the outer if: the lines that ran, and its output', () => {
  const run = explain(path.join(here, 'else_outer.cpp'));
  assert.equal(run.status, 0, run.stderr);
  const marks = new Map(run.stdout.split('\n').map((l) => l.match(/^([>\- ]) +(\d+)(?:  |$)/)).filter(Boolean)
    .map((m) => [Number(m[2]), m[1]]));
  for (const line of [10, 11, 12, 16]) assert.equal(marks.get(line), '>', `line ${line}`);
  for (const line of [13, 15]) assert.equal(marks.get(line), '-', `line ${line}`);
  assert.match(run.stdout, /standard output: "100\\r\\n"\nstatus 0\n$/);
});

test('a program that does not compile says why, and nothing runs', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'own-program-'));
  const file = path.join(dir, 'wrong.cpp');
  fs.writeFileSync(file, '#include <conframe.h>\nusing namespace conframe;\nvoid conframe::main()\n{\n    Int a = 1\n}\n');
  const run = explain(file);
  assert.equal(run.status, 1);
  assert.match(run.stderr, /did not build/);
  // Each compiler puts the missing ';' in its own place and words.
  assert.match(run.stderr, /wrong\.cpp:(5:14|6:1): error: expected .*;/);
  assert.equal(run.stdout, '');
});
