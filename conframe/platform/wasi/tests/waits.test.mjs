// The layer's waits, checked on a built program against a host of the
// test's own: handles that answer "try again" some number of times, and a
// poll_oneoff that records what it was asked to wait for.
//
//   node --test waits.test.mjs      (CONFRAME_WASM_BIN: the folder of the .wasm programs)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';

const bin = process.env.CONFRAME_WASM_BIN ?? 'build/wasm/bin';
const AGAIN = 6;
const NOSYS = 52;
const CLOCK = 0;
const FD_READ = 1;
const FD_WRITE = 2;

class Exit {
  constructor(status) { this.status = status; }
}

// Runs `program` with `input` on handle 0; fd_read answers "try again"
// `readAgains` times before each piece, fd_write `writeAgains` times before
// each write; poll_oneoff fails when `pollFails`.
function run(program, input, { readAgains = 0, writeAgains = 0, pollFails = false }) {
  const module = new WebAssembly.Module(fs.readFileSync(path.join(bin, `${program}.wasm`)));
  let memory;
  const view = () => new DataView(memory.buffer);
  const calls = [];
  let output = '';
  let pendingRead = readAgains;
  let pendingWrite = writeAgains;
  let rest = Buffer.from(input, 'latin1');
  const imports = {
    environ_sizes_get(count, bytes) {
      view().setUint32(count, 0, true);
      view().setUint32(bytes, 0, true);
      return 0;
    },
    fd_fdstat_get(fd, at) {
      new Uint8Array(memory.buffer, at, 24).fill(0);
      view().setUint8(at, 2); // a character device
      return 0;
    },
    fd_read(fd, vectors, count, got) {
      const refused = pendingRead > 0;
      calls.push({ call: 'fd_read', fd, refused });
      if (refused) {
        pendingRead--;
        return AGAIN;
      }
      pendingRead = readAgains;
      const at = view().getUint32(vectors, true);
      const length = view().getUint32(vectors + 4, true);
      const piece = rest.subarray(0, Math.min(length, 1));
      rest = rest.subarray(piece.length);
      new Uint8Array(memory.buffer, at, piece.length).set(piece);
      view().setUint32(got, piece.length, true);
      return 0;
    },
    fd_write(fd, vectors, count, put) {
      const refused = pendingWrite > 0;
      calls.push({ call: 'fd_write', fd, refused });
      if (refused) {
        pendingWrite--;
        return AGAIN;
      }
      pendingWrite = writeAgains;
      let total = 0;
      for (let i = 0; i < count; i++) {
        const at = view().getUint32(vectors + 8 * i, true);
        const length = view().getUint32(vectors + 8 * i + 4, true);
        output += Buffer.from(memory.buffer, at, length).toString('latin1');
        total += length;
      }
      view().setUint32(put, total, true);
      return 0;
    },
    poll_oneoff(subscriptions, events, count, happened) {
      const asked = [];
      for (let i = 0; i < count; i++) {
        const at = subscriptions + 48 * i;
        const type = view().getUint8(at + 8);
        asked.push(type === CLOCK
          ? { type, timeoutMs: Number(view().getBigUint64(at + 24, true)) / 1e6 }
          : { type, fd: view().getUint32(at + 16, true) });
      }
      calls.push({ call: 'poll_oneoff', asked });
      if (pollFails) return NOSYS;
      view().setUint32(happened, 1, true);
      view().setBigUint64(events, view().getBigUint64(subscriptions, true), true);
      view().setUint16(events + 8, 0, true);
      view().setUint8(events + 10, asked[0].type);
      return 0;
    },
    proc_exit(status) {
      throw new Exit(status);
    },
  };
  const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: imports });
  memory = instance.exports.memory;
  try {
    instance.exports._start();
  } catch (error) {
    if (!(error instanceof Exit)) throw error;
    return { output, calls, status: error.status };
  }
  return { output, calls, status: 0 };
}

// The polls that follow each call of `call`, up to the next other call.
function waitsAfter(calls, call) {
  return calls.flatMap((c, i) => {
    if (c.call !== call) return [];
    const next = calls.slice(i + 1);
    const end = next.findIndex((n) => n.call !== 'poll_oneoff');
    return [{ refused: c.refused, polls: next.slice(0, end === -1 ? next.length : end) }];
  });
}

const cases = [
  { name: 'handles that never refuse', readAgains: 0, writeAgains: 0 },
  { name: 'input that is not there yet, a byte at a time', readAgains: 3, writeAgains: 0 },
  { name: 'output that would block', readAgains: 0, writeAgains: 2 },
  { name: 'both, on a host whose poll_oneoff fails', readAgains: 2, writeAgains: 2, pollFails: true },
];

for (const c of cases) {
  test(`a read or a write that must try again waits and goes on: ${c.name}`, () => {
    const { output, calls, status } = run('leapyear', '2000\n', c);
    assert.equal(output, '2000 isa leap year.\r\n');
    assert.equal(status, 0);
    for (const [call, type, fd, boundMs] of [['fd_read', FD_READ, 0, 60_000], ['fd_write', FD_WRITE, 1, 1000]]) {
      for (const { refused, polls } of waitsAfter(calls, call)) {
        if (!refused) {
          assert.deepEqual(polls, [], `${call}: no wait after a call that went through`);
          continue;
        }
        // One wait for the handle, bounded by the clock; where poll_oneoff
        // fails, a sleep on the clock alone follows it. Then the next try.
        const [first, ...fallback] = polls;
        assert.ok(first, `${call}: a refusal is followed by a wait`);
        assert.deepEqual(first.asked.find((a) => a.type !== CLOCK), { type, fd });
        const clock = first.asked.find((a) => a.type === CLOCK);
        assert.ok(clock && clock.timeoutMs > 0 && clock.timeoutMs <= boundMs, `${call}: the wait is bounded`);
        assert.deepEqual(fallback.map((w) => w.asked.map((a) => a.type)), c.pollFails ? [[CLOCK]] : []);
      }
    }
  });
}
