// Runs one program. Its reads block this worker in Atomics.wait until the
// page hands over a typed line through the shared buffer:
//   control[0]  1 while a line waits there, 0 once it is taken
//   control[1]  the line's length; its bytes follow the two words.
import { ProgramExit, wasiImports } from './wasi-shim.mjs';

function run({ module, shared }) {
  const control = new Int32Array(shared, 0, 2);
  const line = new Uint8Array(shared, 8);
  let rest = new Uint8Array(0);
  let waited = 0;
  let instance;

  const host = {
    environment: [],
    hasInput: () => rest.length > 0 || Atomics.load(control, 0) === 1,
    read(max) {
      if (rest.length === 0) {
        const start = performance.now();
        if (Atomics.load(control, 0) === 0) postMessage({ type: 'reading' });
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
      postMessage({ type: 'output', fd, bytes }, [bytes.buffer]);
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
      postMessage({ type: 'trap', message: String(error) });
      return;
    }
    status = error.status;
  }
  postMessage({ type: 'exit', status, programTime: performance.now() - start - waited });
}

onmessage = ({ data }) => run(data);
