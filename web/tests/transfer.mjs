// What a first visit transfers as a user's network sees it: every response
// the server sends, headers included, the service worker's own script and
// each load of a file counted, until a linked run has ended and the
// program's texts are shown. A file served under a name that carries its
// content's hash is counted under its own name: console.<hash>.mjs as
// console.mjs.
import { servePage } from './serve.mjs';

export const ownName = (served) => served.replace(/^\//, '').replace(/\.[0-9a-f]{10}(\.[^./]+)$/, '$1');

// The link a first visit opens.
export const FIRST_VISIT = 'index.html#program=quadroot&input=1%2C-3%2C2%0A';

// A slow page is waited for, however loaded the machine: only a page that
// never gets there, a broken build's, ends the measurement, after minutes.
const NEVER = 300_000;

export async function visit(page, url) {
  await page.goto(url, { timeout: NEVER });
  await page.waitForFunction(() => document.body.dataset.phase === 'ended'
    && document.querySelector('#source .hljs-keyword') && document.querySelector('#manual h3'), null, { timeout: NEVER });
  await page.waitForLoadState('networkidle', { timeout: NEVER });
}

// The responses of a first visit in a fresh context of `browser`, from a
// server of `root` on `port` (cacheSeconds: as servePage takes it).
export async function firstVisitOnTheWire(browser, { root, port, cacheSeconds }) {
  const server = servePage({ root, port, cacheSeconds });
  await server.listening;
  const context = await browser.newContext();
  try {
    await visit(await context.newPage(), `${server.url}${FIRST_VISIT}`);
    return [...server.served];
  } finally {
    await context.close();
    await server.close();
  }
}

export const total = (served) => served.reduce((sum, response) => sum + response.bytes, 0);
