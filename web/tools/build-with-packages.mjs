// Builds the twelve programs as the page builds a program of one's own:
// each source compiled by the page's compiler, its parts joined as the
// compile worker joins them (into OUT/compiler), against a frame package,
// into OUT/bin/<program>.wasm (shipped) and OUT/explain/<program>.wasm.
//
//   node tools/build-with-packages.mjs PAGE_STAGED_DIR SOURCE_DIR OUT PROGRAM...
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { buildProgram, unpackFrame } from '../compile-core.mjs';

const [staged, sources, out, ...programs] = process.argv.slice(2);
const compiler = path.join(out, 'compiler');
fs.mkdirSync(compiler, { recursive: true });
fs.copyFileSync(path.join(staged, 'vendor/clang/bundle.js'), path.join(compiler, 'bundle.js'));
const { default: parts } = await import(pathToFileURL(path.join(staged, 'vendor/clang/parts.mjs')));
for (const [file, entry] of Object.entries(parts)) {
  fs.writeFileSync(path.join(compiler, file), Buffer.concat(entry.parts.map((url) => fs.readFileSync(new URL(url)))));
}
const tools = await import(pathToFileURL(path.join(compiler, 'bundle.js')));
for (const [kind, dir] of [['shipped', 'bin'], ['explain', 'explain']]) {
  const frame = unpackFrame(new Uint8Array(fs.readFileSync(path.join(staged, 'own', `frame-${kind}.bin`))));
  fs.mkdirSync(path.join(out, dir), { recursive: true });
  for (const program of programs) {
    const source = fs.readFileSync(path.join(sources, program, `${program}.cpp`), 'utf8');
    const built = await buildProgram(tools, frame, source);
    if (!built.wasm) throw new Error(`${program} (${kind}) did not build:\n${built.text}`);
    if (built.warnings) throw new Error(`${program} (${kind}) has warnings:\n${built.warnings}`);
    fs.writeFileSync(path.join(out, dir, `${program}.wasm`), built.wasm);
  }
}
