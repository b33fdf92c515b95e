// A first visit of a linked run transfers, on the wire, no more than 1.25
// times what the page did before it showed the programs' texts and
// sources, 395 664 bytes: behind a plain server and behind one that lets
// a browser cache its files. The load before the service worker's reload
// fetches only the page and what it names, never the console's code.
import fs from 'node:fs';
import path from 'node:path';
import { expect, test } from '@playwright/test';
import { firstVisitOnTheWire, ownName, total, visit } from './transfer.mjs';

const BUDGET = Math.floor(395664 * 1.25);
const root = path.resolve(process.env.CONFRAME_PAGE_DIR ?? '../web');
const port = Number(process.env.CONFRAME_PAGE_PORT ?? 8714);

for (const [server, cacheSeconds, at] of [['a plain server', undefined, port + 3], ['a server that allows caching', 86400, port + 4]]) {
  test(`a first visit behind ${server} transfers at most ${BUDGET} bytes, and no file twice`, async ({ browser }) => {
    const served = await firstVisitOnTheWire(browser, { root, port: at, cacheSeconds });
    const files = served.filter((response) => response.status === 200).map((response) => ownName(response.path));
    expect(files).toEqual(expect.arrayContaining(['index.html', 'sw.js', 'quadroot.wasm', 'programs.json',
      'manuals/quadroot.html', 'sources/quadroot.cpp', 'vendor/highlight.mjs', 'vendor/xterm.mjs']));
    // Before the reload only the page itself and what it names loads (its
    // style sheets, its first module); nothing else ever comes twice.
    const named = [...fs.readFileSync(path.join(root, 'index.html'), 'utf8').matchAll(/(?:src|href)="([^"]+)"/g)]
      .map(([, address]) => ownName(address));
    const twice = files.filter((file, at) => files.indexOf(file) !== at);
    expect(twice.filter((file) => file !== 'index.html' && !named.includes(file))).toEqual([]);
    expect(total(served), JSON.stringify(served)).toBeLessThanOrEqual(BUDGET);
  });
}

// However slow the page (here every program's compiling is held back two
// seconds, past a page's time limit of one), a measurement waits for it.
test('measuring a first visit waits for a slow page', async ({ page, baseURL }) => {
  page.setDefaultTimeout(1000);
  page.setDefaultNavigationTimeout(1000);
  await page.addInitScript(() => {
    const compile = WebAssembly.compileStreaming;
    WebAssembly.compileStreaming = (response) => new Promise((resolve) => {
      setTimeout(() => resolve(compile(response)), 2000);
    });
  });
  await visit(page, `${baseURL}index.html?program=quadroot&input=1%2C-3%2C2%0A`);
  await expect(page.locator('body')).toHaveAttribute('data-phase', 'ended');
});
