// Runs one program. Its reads block this worker in Atomics.wait until the
// page hands over a typed line through the shared buffer:
//   control[0]  1 while a line waits there, 0 once it is taken
//   control[1]  the line's length; its bytes follow the two words.
import { ProgramExit, wasiImports } from './wasi-shim.mjs';
import { joined } from './joined-bytes.mjs';

// Output reaches the page a display frame at a time at most: what a
// program writes is held until it reads, ends, or has held text for
// FRAME_MS, so a run of many small writes costs one message, not one each.
const FRAME_MS = 16;
// The handle an explain build writes its trace to (docs/explain.md).
const TRACE_HANDLE = 3;

function run({ module, shared }) {
  const control = new Int32Array(shared, 0, 2);
  const line = new Uint8Array(shared, 8);
  let rest = new Uint8Array(0);
  let waited = 0;
  let instance;
  let held = [];
  let heldSince = 0;
  const trace = [];

  const flush = () => {
    if (held.length === 0) return;
    const bytes = joined(held);
    held = [];
    postMessage({ type: 'output', bytes }, [bytes.buffer]);
  };

  const host = {
    environment: [],
    // An explain build writes its trace only to the handle its argument names.
    arguments: ['program', `--trace-fd=${TRACE_HANDLE}`],
    traceHandle: TRACE_HANDLE,
    hasInput: () => rest.length > 0 || Atomics.load(control, 0) === 1,
    read(max) {
      if (rest.length === 0) {
        flush();
        const start = performance.now();
        // The trace so far goes with it, for the page to show the run up
        // to the read that waits.
        if (Atomics.load(control, 0) === 0) postMessage({ type: 'reading', trace: joined(trace) });
        while (Atomics.load(control, 0) === 0) Atomics.wait(control, 0, 0);
        rest = line.slice(0, control[1]);
        Atomics.store(control, 0, 0);
        postMessage({ type: 'taken' });
        waited += performance.now() - start;
      }
      const given = rest.subarray(0, max);
      rest = rest.subarray(given.length);
      return given;
    },
    write(fd, bytes) {
      if (fd === TRACE_HANDLE) return trace.push(bytes);
      if (held.length === 0) heldSince = performance.now();
      held.push(bytes);
      if (performance.now() - heldSince >= FRAME_MS) flush();
    },
    sleep(ms) {
      const start = performance.now();
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);
      waited += performance.now() - start;
    },
  };

  instance = new WebAssembly.Instance(module, {
    wasi_snapshot_preview1: wasiImports(host, () => instance.exports.memory),
  });
  const start = performance.now();
  let status;
  try {
    instance.exports._start();
    status = 0;
  } catch (error) {
    if (!(error instanceof ProgramExit)) {
      flush();
      postMessage({ type: 'trap', message: String(error) });
      return;
    }
    status = error.status;
  }
  flush();
  postMessage({ type: 'exit', status, programTime: performance.now() - start - waited, trace: joined(trace) });
}

onmessage = ({ data }) => run(data);
