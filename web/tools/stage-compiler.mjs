// Stages the page's compiler: the package's module as it is, and each of
// its files in parts of at most PART bytes, since common static hosts
// refuse a file over 25 MiB; parts.mjs names each file's parts, which the
// compile worker fetches and joins. Of its file tree (a tar), what no
// program on the frame can use stays behind: the C and C++ libraries' own
// archives (a program links the frame's and no other), the C++ modules,
// and the headers for other processors and other languages.
//
//   node tools/stage-compiler.mjs PACKAGE_GEN_DIR OUT_DIR
import fs from 'node:fs';
import path from 'node:path';

const PART = 24 * 1024 * 1024;
const [from, to] = process.argv.slice(2);
fs.rmSync(to, { recursive: true, force: true });
fs.mkdirSync(to, { recursive: true });
fs.copyFileSync(path.join(from, 'bundle.js'), path.join(to, 'bundle.js'));

const UNUSED = new RegExp('^(lib/wasm32-wasip1/|lib/wasm32-unknown-wasip1/libclang_rt\\.profile|share/'
  + '|include/(sanitizer|hlsl|cuda_wrappers|openmp_wrappers|ppc_wrappers|llvm_libc_wrappers|xray|profile|orc|fuzzer)/'
  + '|include/[^/]*(intrin|opencl|altivec|hexagon|hvx|cuda|hip|hlsl|arm_|riscv|ppc|amx|avx|sse|lasx|lsx|msa|htm|s390)[^/]*$)');

// The tar's entries, each its 512-byte header and its data in blocks, kept
// as they are where the name is not UNUSED.
function withoutUnused(tar) {
  const kept = [];
  for (let at = 0; at + 512 <= tar.length && tar[at] !== 0;) {
    const name = new TextDecoder().decode(tar.subarray(at, at + 100)).replace(/\0.*$/s, '');
    const size = parseInt(new TextDecoder().decode(tar.subarray(at + 124, at + 136)).replace(/\0.*$/s, '').trim() || '0', 8);
    const next = at + 512 + Math.ceil(size / 512) * 512;
    if (!UNUSED.test(name)) kept.push(tar.subarray(at, next));
    at = next;
  }
  return Buffer.concat([...kept, Buffer.alloc(1024)]);
}

const entries = [];
for (const name of fs.readdirSync(from).filter((n) => /\.(wasm|tar)$/.test(n)).sort()) {
  const read = fs.readFileSync(path.join(from, name));
  const bytes = name.endsWith('.tar') ? withoutUnused(read) : read;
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
