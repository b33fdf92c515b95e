// Makes a frame package for the page's compiler (compile-core.mjs reads
// it): the frame's headers from its include directories, a precompiled
// header of conframe.h made by the same compiler with the same options,
// and the archives a program links, in the order it links them.
//
//   node tools/frame-package.mjs CONFIG.json OUT
// CONFIG: { includes, defines, options, link (the driver's link options),
//   whole (archives linked whole), archives }, each a list joined by ';',
// written by the build from its targets.
import fs from 'node:fs';
import path from 'node:path';
import { runClang } from '@yowasp/clang';
import { packFrame, unpackFrame } from '../compile-core.mjs';

const [configFile, out] = process.argv.slice(2);
const config = JSON.parse(fs.readFileSync(configFile, 'utf8'));
const split = (list) => (Array.isArray(list) ? list : list.split(';')).filter(Boolean);

function headersUnder(dir, into) {
  const found = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true, recursive: true })) {
    if (entry.isFile() && /\.(h|hpp)$/.test(entry.name)) {
      const full = path.join(entry.parentPath ?? entry.path, entry.name);
      found.push({ path: `${into}/${path.relative(dir, full)}`, bytes: fs.readFileSync(full) });
    }
  }
  return found.sort((a, b) => a.path.localeCompare(b.path));
}

const includes = split(config.includes);
const headers = includes.flatMap((dir, i) => headersUnder(dir, `frame/include${i}`));
const umbrella = headers.find((h) => h.path.endsWith('/conframe.h'));
if (!umbrella) throw new Error(`no conframe.h under ${includes.join(', ')}`);
const compile = [...split(config.options), ...split(config.defines).map((d) => `-D${d}`),
  ...includes.map((_, i) => `-Iframe/include${i}`)];
const archives = (list) => split(list).map((file) => ({ path: `frame/lib/${path.basename(file)}`, bytes: fs.readFileSync(file) }));
const whole = archives(config.whole);
const rest = archives(config.archives);
const pch = 'frame/conframe.pch';

// The precompiled header records no time, so that the copy the page hands
// the compiler later passes its check.
const { tree } = unpackFrame(packFrame({}, headers));
let log = '';
const made = await runClang(['clang++', ...compile, '-Xclang', '-fno-pch-timestamp', '-x', 'c++-header',
  umbrella.path, '-o', pch], tree, { stdout: null, stderr: (b) => { if (b) log += new TextDecoder().decode(b); }, fetchProgress: () => {} })
  .catch((error) => { throw new Error(`the precompiled header failed:\n${log}${error.message}`); });

const head = {
  compile,
  pch,
  link: {
    // The driver's -Wl,a,b is the linker's a b; -nostdlib is the linker's way anyway.
    before: split(config.link).filter((o) => o.startsWith('-Wl,')).flatMap((o) => o.slice(4).split(',')),
    archives: ['--whole-archive', ...whole.map((a) => a.path), '--no-whole-archive', ...rest.map((a) => a.path),
      '/usr/lib/wasm32-unknown-wasip1/libclang_rt.builtins.a'],
  },
};
fs.writeFileSync(out, packFrame(head, [...headers, { path: pch, bytes: made.frame['conframe.pch'] }, ...whole, ...rest]));
