// The WASI preview 1 calls the programs import, over a console: handles 0,
// 1 and 2 are character devices, input comes from `host.read` (which may
// block the worker until a line is typed) and output goes to `host.write`.
// Every other call a program might import answers "not supported". A
// host with a `traceHandle` takes writes to that handle too, and hands
// over its `arguments`, which name it to an explain build.

const SUCCESS = 0;
const BADF = 8;
const NOSYS = 52;
const CHARACTER_DEVICE = 2;
const EVENT_CLOCK = 0;
const EVENT_FD_READ = 1;
const SUBSCRIPTION_SIZE = 48;
const EVENT_SIZE = 32;

export class ProgramExit {
  constructor(status) {
    this.status = status;
  }
}

// host: { read(max) -> Uint8Array, write(fd, bytes), hasInput(), sleep(ms), environment: [texts],
//         arguments: [texts] (optional), traceHandle (optional) }
export function wasiImports(host, memoryOf) {
  const view = () => new DataView(memoryOf().buffer);
  const bytes = () => new Uint8Array(memoryOf().buffer);
  const isConsole = (fd) => fd >= 0 && fd <= 2;
  const encoded = host.environment.map((text) => new TextEncoder().encode(`${text}\0`));
  const argumentTexts = (host.arguments ?? []).map((text) => new TextEncoder().encode(`${text}\0`));

  const calls = {
    fd_read(fd, vectors, count, gotAt) {
      if (fd !== 0) return BADF;
      let got = 0;
      for (let i = 0; i < count; i++) {
        const at = view().getUint32(vectors + 8 * i, true);
        const length = view().getUint32(vectors + 8 * i + 4, true);
        if (length === 0) continue;
        // One line per read, as a console gives it: the first vector that
        // receives anything ends the read.
        const line = host.read(length);
        bytes().set(line, at);
        got += line.length;
        break;
      }
      view().setUint32(gotAt, got, true);
      return SUCCESS;
    },
    fd_write(fd, vectors, count, putAt) {
      if (!(isConsole(fd) || fd === host.traceHandle) || fd === 0) return BADF;
      let put = 0;
      for (let i = 0; i < count; i++) {
        const at = view().getUint32(vectors + 8 * i, true);
        const length = view().getUint32(vectors + 8 * i + 4, true);
        host.write(fd, bytes().slice(at, at + length));
        put += length;
      }
      view().setUint32(putAt, put, true);
      return SUCCESS;
    },
    fd_fdstat_get(fd, at) {
      if (!isConsole(fd)) return BADF;
      const v = view();
      v.setUint8(at, CHARACTER_DEVICE);
      v.setUint16(at + 2, 0, true);
      v.setBigUint64(at + 8, 0xffffffffn, true);
      v.setBigUint64(at + 16, 0n, true);
      return SUCCESS;
    },
    args_sizes_get(countAt, bytesAt) {
      view().setUint32(countAt, argumentTexts.length, true);
      view().setUint32(bytesAt, argumentTexts.reduce((sum, text) => sum + text.length, 0), true);
      return SUCCESS;
    },
    args_get(listAt, textsAt) {
      let at = textsAt;
      argumentTexts.forEach((text, i) => {
        view().setUint32(listAt + 4 * i, at, true);
        bytes().set(text, at);
        at += text.length;
      });
      return SUCCESS;
    },
    environ_sizes_get(countAt, bytesAt) {
      view().setUint32(countAt, encoded.length, true);
      view().setUint32(bytesAt, encoded.reduce((sum, text) => sum + text.length, 0), true);
      return SUCCESS;
    },
    // Output is always ready; input is ready once a line waits. A clock
    // alone is a sleep.
    poll_oneoff(subscriptions, events, count, happenedAt) {
      const v = view();
      let soonest = Infinity;
      let happened = 0;
      const report = (i, type) => {
        const out = events + EVENT_SIZE * happened++;
        v.setBigUint64(out, v.getBigUint64(subscriptions + SUBSCRIPTION_SIZE * i, true), true);
        v.setUint16(out + 8, SUCCESS, true);
        v.setUint8(out + 10, type);
      };
      for (let i = 0; i < count; i++) {
        const at = subscriptions + SUBSCRIPTION_SIZE * i;
        const type = v.getUint8(at + 8);
        if (type === EVENT_CLOCK) soonest = Math.min(soonest, Number(v.getBigUint64(at + 24, true)) / 1e6);
        else if (type !== EVENT_FD_READ || host.hasInput()) report(i, type);
      }
      if (happened === 0 && soonest !== Infinity) {
        host.sleep(soonest);
        for (let i = 0; i < count; i++) {
          if (v.getUint8(subscriptions + SUBSCRIPTION_SIZE * i + 8) === EVENT_CLOCK) report(i, EVENT_CLOCK);
        }
      }
      v.setUint32(happenedAt, happened, true);
      return SUCCESS;
    },
    proc_exit(status) {
      throw new ProgramExit(status);
    },
  };
  return new Proxy(calls, {
    get: (target, name) => target[name] ?? (() => NOSYS),
  });
}
