// The console's line input, the ways a run ends, the link form and the
// page's controls. Where a program's answer is needed, the oracle is the
// same program run on Node.js's WASI (scripts/wasi-run) given the bytes the
// console hands over, a line ending in a carriage return and a line feed.
import { expect, test } from '@playwright/test';
import { asRows, choose, ended, open, screen, typeKeys, waitsForInput } from './console.mjs';
import { asShown, onNode, runOnNode } from './oracle.mjs';

test('a link runs its program on its input and shows it, loading nothing from elsewhere', async ({ page, baseURL }) => {
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await open(page, '?program=quadroot&input=1%2C-3%2C2%0A');
  await ended(page);
  await expect.poll(() => screen(page)).toBe('1,-3,2\nThe equationhas distinct real roots:  2.0000and   1.0000');
  await expect(page.locator('#status')).toHaveText('quadroot ended normally: exit status 0.');
  await expect(page.locator('#link')).toHaveValue(`${baseURL}index.html#program=quadroot&input=1%2C-3%2C2%0A`);
  expect(requests.filter((url) => !url.startsWith(baseURL))).toEqual([]);
});

test('Backspace erases typed characters, and only those', async ({ page, baseURL }) => {
  await open(page, '?program=quadroot');
  await waitsForInput(page);
  await page.locator('#console .xterm-helper-textarea').focus();
  await page.keyboard.press('Backspace');
  await typeKeys(page, '1,-4');
  await page.keyboard.press('Backspace');
  await typeKeys(page, '3,2x');
  await page.keyboard.press('Backspace');
  await expect.poll(() => screen(page)).toBe('1,-3,2');
  await typeKeys(page, '\n');
  await ended(page);
  await expect.poll(() => screen(page)).toBe('1,-3,2\nThe equationhas distinct real roots:  2.0000and   1.0000');
  await expect(page.locator('#link')).toHaveValue(`${baseURL}index.html#program=quadroot&input=1%2C-3%2C2%0A`);
});

// What each program answers is written out, not taken from a run of the
// same build: a frame that ignored Ctrl-Z would answer alike on both.
// lowerchar tells it apart from any other byte: the end of input is 255,
// which code page 437 shows as a blank, so the bytes written are compared.
test('Ctrl-Z shows as ^Z, goes with the line at Enter and ends the input there', async ({ page, baseURL }) => {
  const cases = [
    { program: 'gradeband', keys: ['9', 'Control+z', '5'], typed: '9\x1a5', wrote: 'E\r\n', status: 0 },
    { program: 'sortthree', keys: ['1', ',', '2', 'Control+z', '3'], typed: '1,2\x1a3', wrote: ' 0.00, 1.00, 2.00', status: 0 },
    { program: 'lowerchar', keys: ['Control+z', 'Q'], typed: '\x1aQ', wrote: '\xff\r\n', status: 0 },
    { program: 'leapyear', keys: ['2', '0', 'Control+z', 'Backspace', '0', '4'], typed: '2004', wrote: '2004 isa leap year.\r\n', status: 0 },
  ];
  for (const c of cases) {
    await open(page, `?program=${c.program}`);
    await waitsForInput(page);
    await page.locator('#console .xterm-helper-textarea').focus();
    for (const key of c.keys) await page.keyboard.press(key);
    const echoed = c.typed.replace(/\x1a/g, '^Z');
    await expect.poll(() => screen(page)).toBe(echoed);
    await page.keyboard.press('Enter');
    await ended(page);
    expect(runOnNode(c.program, `${c.typed}\r\n`), c.program).toEqual({ written: c.wrote, status: c.status });
    await expect.poll(() => screen(page), { message: c.program }).toBe(asRows([echoed, asShown(c.wrote)]));
    await expect(page.locator('body')).toHaveAttribute('data-exit-status', String(c.status));
    await expect(page.locator('#link')).toHaveValue(`${baseURL}index.html#program=${c.program}&input=${encodeURIComponent(`${c.typed}\n`)}`);
  }
});

// Standard output is a device on the console, so what a program wrote
// before its fault stop stays on the screen; a pipe's buffer would lose it.
test('a fault stop shows its message and its status in words', async ({ page }) => {
  const cases = [
    { program: 'quadroot', input: '1e38,1e38,1', shown: 'The equationFloating point error: Overflow.' },
    { program: 'freightcharge', input: '1e38,1e38,1', shown: 'Floating point error: Overflow.' },
  ];
  for (const c of cases) {
    await open(page, `?program=${c.program}&input=${encodeURIComponent(`${c.input}\n`)}`);
    await ended(page);
    await expect.poll(() => screen(page)).toBe(`${c.input}\n${c.shown}`);
    await expect(page.locator('#status')).toHaveText(`${c.program} was stopped by a floating-point fault: exit status 1.`);
  }
});

test('a program without input runs at once and never waits', async ({ page }) => {
  await page.addInitScript(() => {
    new MutationObserver(() => {
      if (document.body?.dataset.phase === 'reading') window.waited = true;
    }).observe(document, { attributes: true, subtree: true });
  });
  for (const program of ['switchnest', 'maxthree', 'logicshow', 'elsebind', 'ifnest']) {
    await open(page, `?program=${program}`);
    await ended(page);
    await expect.poll(() => screen(page)).toBe(onNode(program, '').shown);
    expect(await page.evaluate(() => window.waited ?? false)).toBe(false);
    await expect(page.locator('#status')).toHaveText(`${program} ended normally: exit status 0.`);
    await expect(page.locator('#timing')).toHaveText(/^Program time: \d+\.\d{3} ms\.$/);
  }
});

test('Stop and Ctrl-C end a program that waits; Run again starts it afresh', async ({ page }) => {
  await open(page, '?program=leapyear');
  await waitsForInput(page);
  await expect(page.locator('#status')).toHaveText('leapyear waits for a line of input.');
  await typeKeys(page, '19');
  await page.locator('#stop').click();
  await expect(page.locator('#status')).toHaveText('leapyear was stopped by Stop before it ended.');
  await expect(page.locator('#stop')).toBeDisabled();

  await page.locator('#run').click();
  await waitsForInput(page);
  await expect.poll(() => screen(page)).toBe('');
  await typeKeys(page, '20');
  await page.keyboard.press('Control+c');
  await expect(page.locator('#status')).toHaveText('leapyear was stopped by Ctrl-C before it ended.');
  await expect.poll(() => screen(page)).toBe('20^C');
  await typeKeys(page, '2000\n');
  await expect.poll(() => screen(page)).toBe('20^C');

  await page.locator('#run').click();
  await waitsForInput(page);
  await typeKeys(page, '2000\n');
  await ended(page);
  await expect.poll(() => screen(page)).toBe('2000\n2000 isa leap year.');
});

test('pasted text is typed, line ends included', async ({ page }) => {
  await open(page, '?program=sortthree');
  await waitsForInput(page);
  await page.locator('#console .xterm-helper-textarea').evaluate((area) => {
    const data = new DataTransfer();
    data.setData('text/plain', '3,\r\n1,2\r\n');
    area.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await ended(page);
  await expect.poll(() => screen(page)).toBe('3,\n1,2\n 1.00, 2.00, 3.00');
});

test('the copy button copies the link of the run', async ({ page, context, baseURL }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: baseURL });
  await open(page, '?program=stepfunc');
  await waitsForInput(page);
  await typeKeys(page, '13\n');
  await ended(page);
  await page.locator('#copy').click();
  await expect(page.locator('#status')).toHaveText('The link of this run is copied.');
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(`${baseURL}index.html#program=stepfunc&input=13%0A`);
});

test('everything works from the keyboard: choose a program, run it, type into it', async ({ page }) => {
  await open(page, '?program=quadroot');
  await waitsForInput(page);
  await page.locator('#program').focus();
  for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowDown');
  await expect(page.locator('#program')).toHaveValue('leapyear');
  await waitsForInput(page);
  await page.keyboard.press('Tab');
  await expect(page.locator('#run')).toBeFocused();
  await page.keyboard.press('Enter');
  await waitsForInput(page);
  await typeKeys(page, '1900\n');
  await ended(page);
  await expect.poll(() => screen(page)).toBe('1900\n1900 is nota leap year.');
  // Tab leaves the console both ways.
  await page.keyboard.press('Tab');
  await expect(page.locator('#link')).toBeFocused();
  await page.keyboard.press('Shift+Tab');
  await expect(page.locator('#console .xterm-helper-textarea')).toBeFocused();
  await page.keyboard.press('Shift+Tab');
  await expect(page.locator('#copy')).toBeFocused();
});

test('without a service worker or isolation the page says why it cannot run', async ({ browser, baseURL }) => {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.goto(`${baseURL}index.html?program=ifnest`);
  await expect(page.locator('#notice')).toBeVisible({ timeout: 10_000 });
  await expect(page.locator('#status')).toHaveText('The programs cannot run here.');
  await context.close();
});

// Backspace on an empty line erases nothing, not even the prompt ahead of it.
test('a program that writes before it reads shows that text first, and each read waits for its line', async ({ page }) => {
  await open(page, '?program=asks_twice');
  await waitsForInput(page);
  await expect.poll(() => screen(page)).toBe('first?');
  await page.locator('#console .xterm-helper-textarea').focus();
  for (let i = 0; i < 3; i++) await page.keyboard.press('Backspace');
  await typeKeys(page, '40\n');
  await waitsForInput(page);
  await expect.poll(() => screen(page)).toBe('first? 40\nsecond?');
  for (let i = 0; i < 3; i++) await page.keyboard.press('Backspace');
  await page.waitForTimeout(200);
  await expect(page.locator('body')).toHaveAttribute('data-phase', 'reading');
  await typeKeys(page, '2\n');
  await ended(page);
  await expect.poll(() => screen(page)).toBe('first? 40\nsecond? 2\nsum=42');
});

test('a link to a program that is not there says so', async ({ page }) => {
  await open(page, '?program=nosuchprogram');
  await expect(page.locator('#status')).toHaveText('There is no program nosuchprogram here.');
});

test('Run again, however soon after a run ends, starts each run afresh', async ({ page }) => {
  // Each time a program ends, Run again is pressed before the console has
  // drawn the end; every one of those runs must end in turn.
  await page.addInitScript(() => {
    window.ends = 0;
    const PageWorker = window.Worker;
    window.Worker = function Worker(...args) {
      const worker = new PageWorker(...args);
      worker.addEventListener('message', ({ data }) => {
        if (data.type !== 'exit') return;
        window.ends += 1;
        if (window.ends < 6) setTimeout(() => document.getElementById('run').click(), 0);
      });
      return worker;
    };
  });
  await open(page, '?program=ifnest');
  await expect.poll(() => page.evaluate(() => window.ends)).toBe(6);
  await ended(page);
  await expect.poll(() => screen(page)).toBe('2');
  await choose(page, 'leapyear');
  await waitsForInput(page);
  await typeKeys(page, '1996\n');
  await ended(page);
  await expect.poll(() => screen(page)).toBe('1996\n1996 isa leap year.');
});
