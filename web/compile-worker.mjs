// Compiles a program of one's own: loaded when Edit is first pressed. The
// compiler's files come in parts (vendor/clang/parts.mjs) and are kept,
// joined, in a cache of the page's own, so that a later compile, even with
// no network, takes them from there. The progress of a download goes to
// the page as { type: 'progress', done, total } in bytes.
import parts from './vendor/clang/parts.mjs';
import { buildProgram, unpackFrame } from './compile-core.mjs';

const CACHE = 'conframe-compiler';
const FRAMES = {
  shipped: new URL('./own/frame-shipped.bin', import.meta.url).href,
  explain: new URL('./own/frame-explain.bin', import.meta.url).href,
};
// Each file is kept under the address of its first part, which is named
// after its content.
const keyOf = (file) => parts[file]?.parts[0];
const progress = { done: 0, total: 0 };
const report = () => postMessage({ type: 'progress', ...progress });

async function fetchCounted(url, counted) {
  // Kept here alone, not also by the page's service worker.
  const response = await fetch(url, { cache: 'no-store' });
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  const reader = response.body.getReader();
  const chunks = [];
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    if (counted) {
      progress.done += value.length;
      report();
    }
  }
  return new Blob(chunks);
}

// A file of the compiler or a frame package: from the cache, or fetched
// (in parts) and then kept.
async function kept(key, urls, type, counted = true) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(key);
  if (hit) return hit;
  const blob = new Blob(await Promise.all(urls.map((url) => fetchCounted(url, counted))), { type });
  await cache.put(key, new Response(blob, { headers: { 'content-type': type } }));
  return new Response(blob, { headers: { 'content-type': type } });
}

// The compiler asks for its files by their own names, beside its module.
const fetchOfCompiler = (url) => {
  const file = new URL(url).pathname.split('/').pop();
  const entry = parts[file];
  return entry ? kept(keyOf(file), entry.parts, entry.type) : fetch(url);
};

// Only files not yet kept count in the download's total.
async function missingBytes() {
  const cache = await caches.open(CACHE);
  let total = 0;
  for (const [file, entry] of Object.entries(parts)) if (!(await cache.match(keyOf(file)))) total += entry.size;
  return total;
}

// Files kept for an earlier build of the page are let go.
async function forgetOthers() {
  const cache = await caches.open(CACHE);
  const wanted = new Set([...Object.keys(parts).map(keyOf), ...Object.values(FRAMES)]);
  for (const request of await cache.keys()) if (!wanted.has(request.url)) await cache.delete(request);
}

let compiler = null;
const frames = new Map();

async function loadCompiler() {
  progress.total = await missingBytes();
  report();
  self.fetch = ((plain) => (url, init) => (parts[new URL(url).pathname.split('/').pop()]
    ? fetchOfCompiler(url) : plain(url, init)))(self.fetch.bind(self));
  const tools = await import('./vendor/clang/bundle.js');
  // The first run fetches and compiles the compiler's modules.
  await tools.runLLVM(null, {}, { fetchProgress: () => {} });
  await forgetOthers();
  postMessage({ type: 'ready' });
  return tools;
}

async function frame(kind) {
  if (!frames.has(kind)) {
    frames.set(kind, kept(FRAMES[kind], [FRAMES[kind]], 'application/octet-stream', false)
      .then((response) => response.arrayBuffer()).then((buffer) => unpackFrame(new Uint8Array(buffer))));
  }
  return frames.get(kind);
}

async function handle({ id, source, explain }) {
  compiler ??= loadCompiler();
  if (source === undefined) {
    // The download's failure is told at once; a compile asks again.
    await compiler.catch((error) => {
      compiler = null;
      postMessage({ type: 'unloaded', message: String(error?.message ?? error) });
    });
    return;
  }
  try {
    const tools = await compiler;
    const started = performance.now();
    const result = await buildProgram(tools, await frame(explain ? 'explain' : 'shipped'), source);
    postMessage({ type: 'built', id, ...result, ms: performance.now() - started }, result.wasm ? [result.wasm.buffer] : []);
  } catch (error) {
    compiler = null;
    postMessage({ type: 'failed', id, message: String(error?.message ?? error) });
  }
}

// Requests are taken one at a time, in order.
let queue = Promise.resolve();
// A message without a source only starts the compiler's download.
onmessage = ({ data }) => { queue = queue.then(() => handle(data)); };
