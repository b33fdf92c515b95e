// The frame packages the page compiles against, checked on the twelve
// programs: built as a program of one's own is built (OWN_BUILD, from
// tools/build-with-packages.mjs), each writes on its manual page's
// examples what the build's own program writes, bytes and status, and its
// explain build writes the same trace as the build's.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { ProgramExit, wasiImports } from '../wasi-shim.mjs';

const { CONFRAME_BUILD: build, CONFRAME_OWN_BUILD: own, CONFRAME_SOURCE_DIR: root } = process.env;
const unescape = (text) => text.replace(/\\-/g, '-').replace(/\\e/g, '\\').replace(/\\\\/g, '\\');

function examples() {
  const found = [];
  const manDir = path.join(root, 'man');
  for (const file of fs.readdirSync(manDir).filter((name) => name.endsWith('.1.in')).sort()) {
    for (const block of fs.readFileSync(path.join(manDir, file), 'utf8').matchAll(/^\.EX\n([\s\S]*?)^\.EE$/gm)) {
      const command = unescape(block[1].split('\n')[0]);
      const piped = command.match(/^\$ echo (.*) \| (\w+)$/);
      const alone = command.match(/^\$ (\w+)$/);
      if (piped) found.push({ program: piped[2], input: `${piped[1]}\n` });
      else if (alone) found.push({ program: alone[1], input: '' });
    }
  }
  return found;
}

// A run on the page's console calls, its input given at once: what went
// to each handle, the explain build's trace among them, and its status.
function run(wasm, input) {
  const written = new Map();
  let rest = new TextEncoder().encode(input);
  const host = {
    environment: [],
    // As the page's worker names the trace's handle to an explain build.
    arguments: ['program', '--trace-fd=3'],
    traceHandle: 3,
    hasInput: () => rest.length > 0,
    read(max) {
      const given = rest.subarray(0, max);
      rest = rest.subarray(given.length);
      return given;
    },
    write(fd, bytes) { written.set(fd, (written.get(fd) ?? '') + Buffer.from(bytes).toString('latin1')); },
    sleep() {},
  };
  let instance;
  instance = new WebAssembly.Instance(new WebAssembly.Module(fs.readFileSync(wasm)), {
    wasi_snapshot_preview1: wasiImports(host, () => instance.exports.memory),
  });
  let status = 0;
  try {
    instance.exports._start();
  } catch (error) {
    if (!(error instanceof ProgramExit)) throw error;
    status = error.status;
  }
  return { written: Object.fromEntries(written), status };
}

// Where a switch stands is the column the compiler gives the call that
// takes its value (x.value()), which Clang 14 puts at x and Clang 22 at
// value; every other place and value must agree.
const comparable = (trace) => trace?.replace(/("column":)\d+(,"op":"switch")/g, '$1_$2');
const comparableRun = ({ written, status }) => ({ written: { ...written, 3: comparable(written[3]) }, status });

const all = examples();
test('the manual pages give examples of all twelve programs', () => {
  assert.equal(new Set(all.map((e) => e.program)).size, 12);
});

for (const { program, input } of all) {
  test(`${program} given ${JSON.stringify(input)}: the same run, shipped and explained`, () => {
    for (const dir of ['bin', 'explain']) {
      const theirs = comparableRun(run(path.join(build, dir, `${program}.wasm`), input));
      const ours = comparableRun(run(path.join(own, dir, `${program}.wasm`), input));
      assert.deepEqual(ours, theirs, `${dir}/${program}`);
      if (dir === 'explain') assert.match(ours.written[3], /"op":/);
    }
  });
}
