// The page as it is deployed: a change to its files reaches the next load
// behind a server that lets a browser cache them; a page opened before
// reloads for a change; a second visit asks for no file named after its
// content and opens where the server cannot be reached; and the ZIP of the
// page, unpacked, runs from a static server and says why it cannot from a
// file.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { expect, test } from '@playwright/test';
import { ended, screen, waitsForInput } from './console.mjs';
import { onNode } from './oracle.mjs';
import { servePage } from './serve.mjs';
import { visit } from './transfer.mjs';

const pageDir = path.resolve(process.env.CONFRAME_PAGE_DIR ?? '../web');
const sourceDir = path.resolve(process.env.CONFRAME_MAN_DIR ?? '../../man', '..');
const port = Number(process.env.CONFRAME_PAGE_PORT ?? 8714);

// The static server of the tests on a folder of its own, on a port of its own.
async function serve(folder, at, env = {}) {
  const server = spawn('node', ['tests/serve.mjs', String(at)], {
    env: { ...process.env, CONFRAME_PAGE_DIR: folder, CONFRAME_TEST_PROGRAMS: '', ...env }, stdio: 'ignore',
  });
  const url = `http://localhost:${at}/`;
  await expect.poll(() => fetch(`${url}index.html`).then((r) => r.ok, () => false)).toBe(true);
  return { url, close: () => server.kill() };
}

const temporary = () => fs.mkdtempSync(path.join(os.tmpdir(), 'conframe-page-'));

// The page staged in a folder of the test's own, and served from there
// once hash_page.cmake has named its files after their content.
function stagedCopy() {
  const folder = temporary();
  const staged = path.join(folder, 'staged');
  const served = path.join(folder, 'served');
  fs.cpSync(path.resolve(pageDir, '../web-staged'), staged, { recursive: true });
  const build = () => {
    const run = spawnSync('cmake', [`-DFROM=${staged}`, `-DTO=${served}`, '-P', path.join(sourceDir, 'web/hash_page.cmake')]);
    expect(run.status, run.stderr.toString()).toBe(0);
  };
  build();
  return { folder, staged, served, build };
}

const NAMED_AFTER_CONTENT = /\.[0-9a-f]{10}\.[^./]+$/;

for (const [server, cacheSeconds, at] of [['a plain server', undefined, port + 5], ['a server that allows caching', 86400, port + 6]]) {
  test(`behind ${server}, a second visit asks for no file named after its content, and a third opens with the server gone`, async ({ browser }) => {
    const link = 'index.html?program=quadroot&input=1%2C-3%2C2%0A';
    const shown = `1,-3,2\n${onNode('quadroot', '1,-3,2\r\n').shown}`;
    const up = servePage({ root: pageDir, port: at, cacheSeconds });
    await up.listening;
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await visit(page, `${up.url}${link}`);
      up.served.length = 0;
      await visit(page, `${up.url}${link}`);
      await expect.poll(() => screen(page)).toBe(shown);
      expect(up.served.filter((response) => NAMED_AFTER_CONTENT.test(response.path))).toEqual([]);
      expect(up.served.map((response) => response.path)).toContain('/index.html');

      // What was served once answers for all it served: the page, by
      // another address too, and the program run on new input.
      await up.close();
      await page.reload();
      await ended(page);
      await expect.poll(() => screen(page)).toBe(shown);
      await page.goto(`${up.url}index.html#program=quadroot`);
      await waitsForInput(page);
      await page.locator('#console .xterm-helper-textarea').focus();
      await page.keyboard.type('1,2,5');
      await page.keyboard.press('Enter');
      await ended(page);
      await expect.poll(() => screen(page)).toBe(`1,2,5\n${onNode('quadroot', '1,2,5\r\n').shown}`);
      await expect(page.locator('#manual h3').first()).toBeVisible();
    } finally {
      await context.close();
      await up.close();
    }
  });
}

test('a tab opened before the page changed says so when it asks for a file that is gone, and reloads', async ({ browser }) => {
  const { folder, staged, served, build } = stagedCopy();
  const server = await serve(served, port + 7);
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(`${server.url}index.html?program=leapyear`);
    await waitsForInput(page);
    fs.copyFileSync(path.join(staged, 'explain/maxthree.wasm'), path.join(staged, 'explain/leapyear.wasm'));
    build();
    await page.locator('#explain-switch').check();
    await expect(page.locator('#status')).toHaveText('This page has changed on its server since it was opened: reload it to run leapyear.');
    await page.locator('#reload').click();
    await ended(page);
    await expect(page.locator('#reload')).toBeHidden();
    await expect.poll(() => screen(page)).toBe(onNode('maxthree', '').shown);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('a changed file reaches the next load, though the server lets files be cached for a day', async ({ browser }) => {
  const { folder, staged, served, build } = stagedCopy();
  const server = await serve(served, port + 1, { CONFRAME_PAGE_CACHE: '86400' });
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(`${server.url}index.html?program=ifnest`);
    await ended(page);
    await expect.poll(() => screen(page)).toBe(onNode('ifnest', '').shown);

    // Each deployment puts another program under the old name and changes a
    // module; it is then loaded again, by a reload or by a later visit.
    const deployments = [
      { program: 'maxthree', name: 'second', load: () => page.reload() },
      { program: 'switchnest', name: 'third', load: () => page.goto(`${server.url}index.html?program=ifnest`) },
    ];
    for (const deployment of deployments) {
      fs.copyFileSync(path.join(staged, `${deployment.program}.wasm`), path.join(staged, 'ifnest.wasm'));
      fs.appendFileSync(path.join(staged, 'console.mjs'), `\ndocument.body.dataset.deployment = '${deployment.name}';\n`);
      build();
      await deployment.load();
      await ended(page);
      await expect(page.locator('body')).toHaveAttribute('data-deployment', deployment.name);
      await expect.poll(() => screen(page)).toBe(onNode(deployment.program, '').shown);
    }
  } finally {
    await context.close();
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('the ZIP of the page, unpacked, runs from a static server and, opened as a file, says why it cannot', async ({ browser }) => {
  const [zip] = fs.readdirSync(path.dirname(pageDir)).filter((name) => /^conframe-page-.*\.zip$/.test(name));
  expect(zip).toBe('conframe-page-1.0.0.zip');
  const folder = temporary();
  const unpacked = spawnSync('cmake', ['-E', 'tar', 'xf', path.join(path.dirname(pageDir), zip)], { cwd: folder });
  expect(unpacked.status, unpacked.stderr.toString()).toBe(0);
  const page = path.join(folder, 'conframe-page-1.0.0');
  expect(fs.readdirSync(page).sort()).toEqual(fs.readdirSync(pageDir).sort());
  const server = await serve(page, port + 2);
  const context = await browser.newContext();
  try {
    const tab = await context.newPage();
    await tab.goto(`${server.url}index.html?program=quadroot&input=1%2C-3%2C2%0A`);
    await ended(tab);
    await expect.poll(() => screen(tab)).toBe(`1,-3,2\n${onNode('quadroot', '1,-3,2\r\n').shown}`);

    await tab.goto(`file://${page}/index.html?program=quadroot`);
    await expect(tab.locator('#notice')).toContainText('opened as a file');
    await expect(tab.locator('#status')).toHaveText('The programs cannot run here.');
    await expect(tab.locator('#console')).toBeHidden();
    for (const button of ['#run', '#copy']) await expect(tab.locator(button)).toBeDisabled();
  } finally {
    await context.close();
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
