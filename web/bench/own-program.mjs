// A program of one's own in headless Chromium on localhost, the compiler
// not yet kept: what pressing Edit and compiling quadroot once fetches,
// the time of that first compile and of later ones against the native
// compile of the same file, and the peak memory of the page's process. A
// benchmark to read, not a test.
//
//   node bench/own-program.mjs PAGE_DIR NATIVE_MS [fetch|compile]    (from <build>/npm)
// NATIVE_MS: the build's own compile of quadroot.cpp, in milliseconds;
// OWN_PROGRAM_STATED: the sentence a document states, kept if it holds.
import fs from 'node:fs';
import path from 'node:path';
import { withLocalBrowser } from './local-browser.mjs';

const [pageDir, nativeText, what = 'compile'] = process.argv.slice(2);
const native = Number(nativeText);
const LATER = 5;
const ownName = (served) => served.replace(/\.[0-9a-f]{10}(\.[^./]+)$/, '$1');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const parts = [
  ['the compiler, in parts', /^vendor\/clang\/.*\.part$/],
  ["the compiler's module and the list of its parts", /^vendor\/clang\//],
  ['the frame package (headers, precompiled header, archives)', /^own\//],
  ['the editor (CodeMirror)', /^vendor\/editor\.mjs$/],
  ["the page's own modules and style for it", /./],
];

async function compiled(page) {
  await page.waitForFunction(() => ['compiled', 'failed'].includes(document.body.dataset.compile), null, { timeout: 300_000 });
  await page.waitForFunction(() => document.body.dataset.phase === 'ended', null, { timeout: 60_000 });
}

async function measure(browser, base) {
  const page = await browser.newPage();
  await page.goto(`${base}index.html?program=quadroot&input=1%2C-3%2C2%0A`);
  await page.waitForFunction(() => document.body.dataset.phase === 'ended');
  await page.waitForLoadState('networkidle');
  const bytes = new Map();
  // Each file the page and its workers fetched, counted by its size as
  // served (the server compresses nothing).
  page.on('requestfinished', (request) => {
    const served = new URL(request.url()).pathname.slice(1);
    const file = path.join(pageDir, served);
    if (fs.existsSync(file)) bytes.set(ownName(served), fs.statSync(file).size);
  });
  const started = Date.now();
  await page.locator('#edit').click();
  await page.locator('#own-run').click();
  await compiled(page);
  const first = Date.now() - started;
  await page.waitForLoadState('networkidle');
  const later = [];
  for (let i = 0; i < LATER; i++) {
    await page.evaluate(() => { delete document.body.dataset.compile; });
    const at = Date.now();
    await page.locator('#own-run').click();
    await compiled(page);
    later.push(Date.now() - at);
  }
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  const peak = Math.max(...processInfo.filter((p) => p.type === 'renderer').map((p) => {
    const status = fs.readFileSync(`/proc/${p.id}/status`, 'utf8');
    return Number(/VmHWM:\s+(\d+) kB/.exec(status)[1]) * 1024;
  }));
  return { bytes, first, later: median(later), peak };
}

function fetchTable(bytes) {
  const sums = new Map(parts.map(([name]) => [name, { bytes: 0, files: 0 }]));
  for (const [file, size] of bytes) {
    const [name] = parts.find(([, pattern]) => pattern.test(file));
    sums.get(name).bytes += size;
    sums.get(name).files += 1;
  }
  const total = [...bytes.values()].reduce((a, b) => a + b, 0);
  return ['| part | files | bytes |', '|---|---:|---:|',
    ...[...sums].map(([name, s]) => `| ${name} | ${s.files} | ${s.bytes} |`),
    `| all | ${bytes.size} | ${total} |`].join('\n');
}

// A ratio or a size as the least power of two above it, so that the figure
// holds from one run to the next on a shared machine.
const bound = (value) => 2 ** Math.ceil(Math.log2(value));

// The sentence of bounds the document states holds while this run stays
// within them; otherwise one with this run's bounds, the memory's with a
// quarter more room.
const sentence = (first, later, mebibytes) => `On this machine the first compile of quadroot in Chromium, the `
  + `compiler's download from localhost included, takes under ${first} times the build's own compile of the same `
  + `file; a later one ${later === 1 ? 'less time than it' : `under ${later} times it`}. The page's process peaks `
  + `under ${mebibytes} MiB.`;
const STATED = /under (\d+) times the build's own compile of the same file; a later one (less time than it|under (\d+) times it)\. The page's process peaks under (\d+) MiB\./;

function bounds(result, stated) {
  const measured = [result.first / native, result.later / native, result.peak / 2 ** 20];
  const old = STATED.exec(stated ?? '');
  if (old) {
    const limits = [Number(old[1]), old[3] ? Number(old[3]) : 1, Number(old[4])];
    if (measured.every((value, i) => value < limits[i])) return sentence(...limits);
  }
  return sentence(bound(measured[0]), Math.max(1, bound(measured[1])), bound(measured[2] * 1.25));
}

const result = await withLocalBrowser(pageDir, 8797, measure);
if (what === 'fetch') {
  console.log(fetchTable(result.bytes));
} else {
  if (process.env.OWN_PROGRAM_VERBOSE) {
    console.error(`native ${native} ms, first ${result.first} ms, later ${result.later} ms, peak ${result.peak} bytes`);
  }
  console.log(bounds(result, process.env.OWN_PROGRAM_STATED));
}
