// Stages the page's compiler: the package's module as it is, and each of
// its files in parts of at most PART bytes, since common static hosts
// refuse a file over 25 MiB; parts.mjs names each file's parts, which the
// compile worker fetches and joins.
//
//   node tools/stage-compiler.mjs PACKAGE_GEN_DIR OUT_DIR
import fs from 'node:fs';
import path from 'node:path';

const PART = 24 * 1024 * 1024;
const [from, to] = process.argv.slice(2);
fs.rmSync(to, { recursive: true, force: true });
fs.mkdirSync(to, { recursive: true });
fs.copyFileSync(path.join(from, 'bundle.js'), path.join(to, 'bundle.js'));

const entries = [];
for (const name of fs.readdirSync(from).filter((n) => /\.(wasm|tar)$/.test(n)).sort()) {
  const bytes = fs.readFileSync(path.join(from, name));
  const parts = [];
  for (let at = 0, i = 0; at < bytes.length || i === 0; at += PART, i++) {
    const part = `${name}.${i}.part`;
    fs.writeFileSync(path.join(to, part), bytes.subarray(at, at + PART));
    parts.push(`new URL('./${part}', import.meta.url).href`);
  }
  const type = name.endsWith('.wasm') ? 'application/wasm' : 'application/x-tar';
  entries.push(`  '${name}': { type: '${type}', size: ${bytes.length}, parts: [\n    ${parts.join(',\n    ')},\n  ] },`);
}
fs.writeFileSync(path.join(to, 'parts.mjs'), `// Written when the page is built: each file of the compiler, its size and\n`
  + `// its parts in order.\nexport default {\n${entries.join('\n')}\n};\n`);
