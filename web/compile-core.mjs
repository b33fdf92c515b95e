// How a program of one's own becomes a module: compiled by the page's
// compiler against a frame package (made when the page is built, see
// tools/frame-package.mjs), and linked against the package's archives as
// the build links the twelve programs. The page's compile worker and the
// build's check of the packages both use it.
export const SOURCE_FILE = 'program.cpp';
const OBJECT_FILE = 'program.o';
const MODULE_FILE = 'program.wasm';

// A package: a 4-byte little-endian length, a JSON head of that length,
// then the bytes of each file the head lists, in its order.
export function packFrame(head, contents) {
  const files = contents.map(({ path, bytes }) => ({ path, size: bytes.length }));
  const json = new TextEncoder().encode(JSON.stringify({ ...head, files }));
  const out = new Uint8Array(4 + json.length + files.reduce((n, f) => n + f.size, 0));
  new DataView(out.buffer).setUint32(0, json.length, true);
  out.set(json, 4);
  let at = 4 + json.length;
  for (const { bytes } of contents) {
    out.set(bytes, at);
    at += bytes.length;
  }
  return out;
}

// The package as the compiler's file tree, and its head.
export function unpackFrame(bytes) {
  const length = new DataView(bytes.buffer, bytes.byteOffset).getUint32(0, true);
  const head = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
  const tree = {};
  let at = 4 + length;
  for (const { path, size } of head.files) {
    const parts = path.split('/');
    let dir = tree;
    for (const part of parts.slice(0, -1)) dir = dir[part] ??= {};
    dir[parts.at(-1)] = bytes.subarray(at, at + size);
    at += size;
  }
  return { head, tree };
}

export const compileArgs = (head) => ['clang++', ...head.compile, '-include-pch', head.pch,
  '-fno-color-diagnostics', '-c', SOURCE_FILE, '-o', OBJECT_FILE];
export const linkArgs = (head) => [...head.link.before, OBJECT_FILE, ...head.link.archives, '-o', MODULE_FILE];

// Runs one tool of the compiler on `files`; its text output, and the
// files after it, or null where it failed.
async function step(command, args, files) {
  let text = '';
  const decoder = new TextDecoder();
  const output = (bytes) => { if (bytes) text += decoder.decode(bytes, { stream: true }); };
  try {
    const after = await command(args, files, { stdout: output, stderr: output, fetchProgress: () => {} });
    return { text, files: after };
  } catch (error) {
    if (typeof error?.code !== 'number') throw error;
    return { text, files: null };
  }
}

// { wasm, warnings } once compiled and linked; { stage, text } where the
// compile or the link failed, with the tool's own words.
export async function buildProgram({ runClang, runLLVM }, frame, source) {
  const files = { ...frame.tree, [SOURCE_FILE]: source };
  const compiled = await step(runClang, compileArgs(frame.head), files);
  if (!compiled.files) return { stage: 'compile', text: compiled.text };
  const linked = await step(runLLVM, ['wasm-ld', ...linkArgs(frame.head)],
    { ...frame.tree, [OBJECT_FILE]: compiled.files[OBJECT_FILE] });
  if (!linked.files) return { stage: 'link', text: compiled.text + linked.text };
  return { wasm: linked.files[MODULE_FILE], warnings: compiled.text };
}
