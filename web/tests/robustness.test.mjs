// The page against hostile or careless input: names that are not a
// program's, failed runs, lines longer than the shared buffer, and pastes
// of a megabyte. The oracle for a program's answer is the same program on
// Node.js's WASI.
import fs from 'node:fs';
import path from 'node:path';
import { expect, test } from '@playwright/test';
import { asRows, ended, open, screen, waitsForInput } from './console.mjs';
import { onNode, runOnNode } from './oracle.mjs';

const testPrograms = process.env.CONFRAME_TEST_PROGRAMS ?? 'programs';

async function paste(page, text) {
  await page.locator('#console .xterm-helper-textarea').evaluate((area, pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    area.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

const inputOf = async (page) => new URLSearchParams(new URL(await page.locator('#link').inputValue()).hash.slice(1)).get('input');

test('a name that is not a program\'s is answered in words, and nothing runs', async ({ page, baseURL }) => {
  const long = 'a'.repeat(10_000);
  const cases = [
    { name: 'a"b', says: '“a"b” is not a program\'s name: names are lower-case letters, digits and _. Choose one from the list.' },
    { name: '<img src=x onerror=alert(1)>', says: '“<img src=x onerror=alert(1)>” is not a program\'s name: names are lower-case letters, digits and _. Choose one from the list.' },
    { name: '', says: 'The link names no program: choose one from the list.' },
    { name: 'QuadRoot', says: '“QuadRoot” is not a program\'s name: names are lower-case letters, digits and _. Did you mean quadroot?' },
    { name: '../x', says: '“../x” is not a program\'s name: names are lower-case letters, digits and _. Choose one from the list.' },
    { name: 'quadroot.wasm', says: '“quadroot.wasm” is not a program\'s name: names are lower-case letters, digits and _. Did you mean quadroot?' },
    { name: 'a\nb', says: '“a\ufffdb” is not a program\'s name: names are lower-case letters, digits and _. Choose one from the list.' },
    { name: long, says: `“${'a'.repeat(40)}…” is not a program's name: names are lower-case letters, digits and _. Choose one from the list.` },
    // A right-to-left override would turn the page's own words around.
    { name: '\u202etoordauq', says: '“\ufffdtoordauq” is not a program\'s name: names are lower-case letters, digits and _. Choose one from the list.' },
    { name: 'a\u200d\u2028b\u2066', says: '“a\ufffd\ufffdb\ufffd” is not a program\'s name: names are lower-case letters, digits and _. Choose one from the list.' },
  ];
  const fetched = [];
  page.on('request', (request) => { if (request.url().endsWith('.wasm')) fetched.push(request.url()); });
  for (const c of cases) {
    const query = `?program=${encodeURIComponent(c.name)}&input=1%2C-3%2C2%0A`;
    await open(page, query);
    await expect(page.locator('#status'), JSON.stringify(c.name.slice(0, 20))).toHaveText(c.says);
    await expect(page.locator('body')).toHaveAttribute('data-phase', 'refused');
    expect(page.url()).toBe(`${baseURL}index.html${query}`);
    expect(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth)).toBe(true);
    expect(await screen(page)).toBe('');
  }
  expect(fetched).toEqual([]);
  expect(page.workers()).toEqual([]);

  // Only a well-formed name is looked for.
  await open(page, `?program=${'z'.repeat(32)}`);
  await expect(page.locator('#status')).toHaveText(`There is no program ${'z'.repeat(32)} here.`);
});

test.describe('on a 360 px phone', () => {
  test.use({ viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });

  test('a well-formed name however long leaves the page as wide as the phone', async ({ page }) => {
    for (const length of [26, 32]) {
      const name = 'z'.repeat(length);
      await open(page, `?program=${name}`);
      await expect(page.locator('#status')).toHaveText(`There is no program ${name} here.`);
      await expect(page.locator('#program-name')).toHaveText(name);
      expect(await page.evaluate(() => document.documentElement.scrollWidth), name).toBeLessThanOrEqual(360);
    }
  });
});

// A module with nothing but a _start that traps.
const TRAPS = Uint8Array.from([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
  0x01, 0x04, 0x01, 0x60, 0x00, 0x00,
  0x03, 0x02, 0x01, 0x00,
  0x05, 0x03, 0x01, 0x00, 0x01,
  0x07, 0x13, 0x02, 0x06, ...Buffer.from('memory'), 0x02, 0x00, 0x06, ...Buffer.from('_start'), 0x00, 0x00,
  0x0a, 0x05, 0x01, 0x03, 0x00, 0x00, 0x0b,
]);

test('failed runs leave no worker behind: a missing program, a module that traps', async ({ page }) => {
  fs.writeFileSync(path.join(testPrograms, 'traps.wasm'), TRAPS);
  const cases = [
    { program: 'nosuchprogram', says: 'There is no program nosuchprogram here.' },
    { program: 'traps', says: /^traps broke off: RuntimeError: unreachable/ },
  ];
  for (const c of cases) {
    await open(page, `?program=${c.program}`);
    // The one worker kept for the next run, however many runs failed.
    await expect(page.locator('#status')).toHaveText(c.says);
    await expect.poll(() => page.workers().length, { message: c.program }).toBe(1);
    for (let i = 0; i < 20; i++) {
      await page.locator('#run').click();
      await expect(page.locator('#status')).toHaveText(c.says);
    }
    await expect.poll(() => page.workers().length, { message: c.program }).toBe(1);
    // The page still runs a program afterwards.
    await open(page, '?program=ifnest');
    await ended(page);
    await expect.poll(() => screen(page)).toBe('2');
  }
});

// Lines beyond the shared buffer's 65 536 bytes, pasted at once or in
// pieces: the answer needs the line's last characters and its end, and the
// console shows the line's last rows above it. (A link cannot carry such a
// line: servers refuse an address that long.)
test('a line as long as Linux takes reaches the program whole, line end included', async ({ page }) => {
  const cases = [
    { program: 'leapyear', line: `${' '.repeat(65_531)}1996`, pieces: 1 },
    { program: 'leapyear', line: `${' '.repeat(65_532)}1996`, pieces: 3 },
    { program: 'sortthree', line: `3,${' '.repeat(65_534)}1,2`, pieces: 1 },
    { program: 'sortthree', line: `3,${' '.repeat(199_996)}1,2`, pieces: 7 },
  ];
  for (const c of cases) {
    const title = `${c.program}, ${c.line.length} characters in ${c.pieces}`;
    await open(page, `?program=${c.program}`);
    await waitsForInput(page);
    const size = Math.ceil(c.line.length / c.pieces);
    for (let at = 0; at < c.line.length; at += size) await paste(page, c.line.slice(at, at + size));
    await paste(page, '\r\n');
    await ended(page);
    const expected = runOnNode(c.program, `${c.line}\r\n`);
    // The console's last 12 rows, of 80 columns.
    const rows = `${c.line}\r\n${expected.written}`.split('\r\n').flatMap((row) => row.match(/.{1,80}/g) ?? [''])
      .slice(-12).map((row) => row.trimEnd());
    await expect.poll(() => screen(page), { message: title }).toBe(rows.join('\n').replace(/\n+$/, ''));
    await expect(page.locator('body')).toHaveAttribute('data-exit-status', String(expected.status));
    await expect.poll(() => inputOf(page), { message: title }).toBe(`${c.line}\n`);
  }
});

// A line of exactly the shared buffer's 65 536 bytes, its line end
// included, goes over whole: no empty piece follows it, which the
// program's next read would take for the end of input.
test('a line that fills the shared buffer exactly leaves the next read to the next line', async ({ page }) => {
  await open(page, '?program=asks_twice');
  await waitsForInput(page);
  const first = `${' '.repeat(65_532)}40`;
  expect(first.length + 2).toBe(65_536);
  await paste(page, `${first}\r\n2\r\n`);
  await ended(page);
  await expect.poll(() => screen(page)).toMatch(/40\nsecond\? 2\nsum=42$/);
});

// A paste of many lines is still being read when the next run starts:
// nothing of it reaches the next run's console.
test('each run\'s console starts empty, however soon after a long paste it starts', async ({ page }) => {
  const lines = `${'\r\n'.repeat(20_000)}2000\r\n`;
  const nexts = {
    async 'another program'() {
      await page.locator('#program').selectOption('ifnest');
      await ended(page);
      await expect.poll(() => screen(page)).toBe(onNode('ifnest', '').shown);
    },
    async 'Run again'() {
      await page.locator('#run').click();
      await waitsForInput(page);
    },
  };
  for (const [next, startNext] of Object.entries(nexts)) {
    for (const delay of [0, 10, 30, 60, 100, 0, 10, 30, 60, 100]) {
      await open(page, '?program=leapyear');
      await waitsForInput(page);
      await paste(page, lines);
      await page.waitForTimeout(delay);
      await startNext();
      // Whatever the earlier run's echo left to draw has been drawn by now.
      await page.waitForTimeout(150);
      const rows = await page.locator('#console .xterm-rows > div').allTextContents();
      const expected = next === 'Run again' ? '' : onNode('ifnest', '').shown;
      expect(asRows(rows), `${next} ${delay} ms after the paste`).toBe(expected);
      expect(rows[0].trim() === '' && expected !== '', `${next} ${delay} ms after the paste: a blank first row`).toBe(false);
    }
  }
});

// Main-thread time as the browser counts it (the renderer's task time),
// from the paste to the end of the run with its link in place. The text is
// made in the page, so that handing it over is not counted.
test('pasting a megabyte takes under a second of the page\'s time', async ({ page }) => {
  const megabyte = 1 << 20;
  const cases = [
    { program: 'sortthree', parts: [['3,', 1], [' ', megabyte - 9], ['1,2\r\n', 1]], read: 1 },
    { program: 'quadroot', parts: [['1,-3,2\r\n', megabyte / 8]], read: 1 },
  ];
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  for (const c of cases) {
    const text = c.parts.map(([part, times]) => part.repeat(times)).join('');
    const read = `${text.split('\r\n').slice(0, c.read).join('\n')}\n`;
    await open(page, `?program=${c.program}`);
    await waitsForInput(page);
    const before = await taskSeconds();
    await page.locator('#console .xterm-helper-textarea').evaluate((area, parts) => {
      const data = new DataTransfer();
      data.setData('text/plain', parts.map(([part, times]) => part.repeat(times)).join(''));
      area.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, c.parts);
    await ended(page);
    const linkEnd = new URLSearchParams([['', read.slice(-20)]]).toString().slice(1);
    await page.waitForFunction((end) => document.getElementById('link').value.endsWith(end), linkEnd);
    const seconds = await taskSeconds() - before;
    console.log(`${c.program}: ${text.length} characters pasted, ${c.read} line read: ${(seconds * 1000).toFixed(0)} ms`);
    expect(seconds, c.program).toBeLessThan(1);
    expect(await inputOf(page)).toBe(read);
    const expected = onNode(c.program, text);
    await expect.poll(() => screen(page)).toMatch(new RegExp(`\n${expected.shown}$`));
  }
});
