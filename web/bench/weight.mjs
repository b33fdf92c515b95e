// What a first visit of a linked quadroot run transfers on the wire, part
// by part, headers included, behind a plain server and behind one that
// lets a browser cache its files for a day, in headless Chromium on
// localhost (tests/transfer.mjs says what counts). A benchmark to read,
// not a test: it waits minutes for a slow page.
//
//   node bench/weight.mjs PAGE_DIR [DOC]     (from <build>/npm)
// prints the table; with DOC, also puts it in DOC between the lines
// <!-- figures: page-weight --> and <!-- /figures -->.
import fs from 'node:fs';
import { launchLocalChromium } from './local-browser.mjs';
import { firstVisitOnTheWire, ownName, total } from '../tests/transfer.mjs';

const [pageDir, doc] = process.argv.slice(2);
const BEFORE = 395664;
const BUDGET = Math.floor(BEFORE * 1.25);
const parts = [
  ['xterm.js, the console', /^vendor\/xterm\.(mjs|css)$/],
  ['highlight.js, core and C++', /^vendor\/highlight/],
  ['quadroot.wasm, the program', /\.wasm$/],
  ['the texts: list, manual page, source', /^(programs\.json|manuals\/|sources\/)/],
  ["the page's own HTML, CSS and modules, and its service worker", /./],
];
const servers = [['plain server', undefined, 8796], ['server that allows caching', 86400, 8798]];

async function measure() {
  const browser = await launchLocalChromium();
  try {
    const visits = [];
    for (const [, cacheSeconds, port] of servers) visits.push(await firstVisitOnTheWire(browser, { root: pageDir, port, cacheSeconds }));
    return visits;
  } finally {
    await browser.close();
  }
}

const partOf = (response) => parts.find(([, pattern]) => pattern.test(ownName(response.path)))[0];

function table(visits) {
  const cell = (served, name) => {
    const mine = served.filter((response) => partOf(response) === name);
    return `${total(mine)} (${mine.length})`;
  };
  const files = (name) => [...new Set(visits.flat().filter((response) => partOf(response) === name)
    .map((response) => ownName(response.path)))].sort().map((file) => `\`${file}\``).join(', ');
  const rows = parts.map(([name]) => `| ${name} | ${files(name)} | ${visits.map((served) => cell(served, name)).join(' | ')} |`);
  const sums = visits.map((served) => `${total(served)} (${served.length})`);
  return [
    `| part | files | ${servers.map(([name]) => `${name}, bytes (responses)`).join(' | ')} |`,
    '|---|---|---:|---:|', ...rows,
    `| all | | ${sums.join(' | ')} |`,
    '',
    ...visits.map((served, at) => `Behind a ${servers[at][0]}: ${total(served)} bytes, ${(total(served) / BEFORE).toFixed(3)} times`
      + ` the ${BEFORE} of the page before it showed the programs' texts and sources (at most 1.25 times: ${BUDGET}).`),
  ].join('\n');
}

function putInto(file, text) {
  const start = '<!-- figures: page-weight -->';
  const end = '<!-- /figures -->';
  const old = fs.readFileSync(file, 'utf8');
  const from = old.indexOf(start);
  const to = old.indexOf(end, from);
  if (from < 0 || to < 0) throw new Error(`${file} has no ${start} ... ${end} block`);
  fs.writeFileSync(file, `${old.slice(0, from + start.length)}\n${text}\n${old.slice(to)}`);
}

const text = table(await measure());
console.log(text);
if (doc) putInto(doc, text);
