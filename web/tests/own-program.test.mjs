// A program of one's own: edited in the page, compiled there by the page's
// compiler, run on the same console; its errors marked where they stand;
// its link carrying its source; a later compile needing no network.
import fs from 'node:fs';
import path from 'node:path';
import AxeBuilder from '@axe-core/playwright';
import { expect, test } from '@playwright/test';
import { ended, open, screen } from './console.mjs';

test.describe.configure({ timeout: 180_000 });

const editor = (page) => page.locator('#editor .cm-content');

async function edit(page, query) {
  await open(page, query);
  await ended(page);
  await page.locator('#edit').click();
  await expect(editor(page)).toBeVisible();
}

// Replaces the editor's text as a paste would, then compiles and runs it.
async function typeProgram(page, source) {
  await editor(page).click();
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Delete');
  await editor(page).evaluate((element, text) => document.execCommand('insertText', false, text), source);
}

// Replaces the editor's text by a paste, which the editor takes in one
// change however long the text.
async function pasteProgram(page, source) {
  await editor(page).click();
  await page.keyboard.press('Control+A');
  await editor(page).evaluate((element, text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    element.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, source);
}

async function compileAndRun(page) {
  await page.locator('#own-run').click();
  await expect(page.locator('body')).toHaveAttribute('data-compile', /compiled|failed/, { timeout: 150_000 });
}

const ELSE_OUTER = `#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Int a = 100, x = 10, y = 20, ok1 = 5, ok2 = 0;

    if (x < y) {
        if (y != 0)
            if (ok1 == 0)
                a = 1;
    } else if (ok2 != 0)
        a = 10;
    print("%d\\n", a);
}
`;

test('elsebind with its else bound to the outer if prints the new result', async ({ page }) => {
  await edit(page, '?program=elsebind');
  await expect(editor(page)).toContainText('a = -1;');
  await typeProgram(page, ELSE_OUTER);
  await compileAndRun(page);
  await ended(page);
  await expect.poll(() => screen(page)).toBe('100');
  await expect(page.locator('body')).toHaveAttribute('data-exit-status', '0');
  // The download was shown, bytes of total, and ended complete.
  const [done, total] = (await page.locator('body').getAttribute('data-compiler-bytes')).split('/').map(Number);
  expect(total).toBeGreaterThan(50_000_000);
  expect(done).toBe(total);
});

test('errors are marked at their line and column, in the program\'s terms', async ({ page }) => {
  await edit(page, '?program=ifnest');
  const cases = [
    ['Int a = 1\n', "expected ';' at end of declaration", 'line 7, column 14'],
    ['printf("%d", 1);\n', 'printf is the host\'s, not the console\'s: use print', 'line 7, column 5'],
    ['Int a = 1;\n    Single b;\n    print("%d %.2f", b, a);\n', '"%d" does not fit argument 1 (b, Single)', 'line 9, column 11'],
    ['int n = 3;\n    print("%d", n);\n', "print cannot write an int. The console's integer is Int", 'line 8'],
  ];
  for (const [body, words, place] of cases) {
    await typeProgram(page, `#include <conframe.h>\n\nusing namespace conframe;\n\nvoid conframe::main()\n{\n    ${body}}\n`);
    await compileAndRun(page);
    await expect(page.locator('body')).toHaveAttribute('data-compile', 'failed');
    await expect(page.locator('#own-problems li').first()).toContainText(words);
    await expect(page.locator('#own-problems li').first()).toContainText(place);
    const marked = page.locator('#editor .cm-line').filter({ has: page.locator('.cm-lintRange-error, .cm-lintPoint-error') });
    await expect(marked.first()).toContainText(body.split('\n').at(place.includes('line 7') ? 0 : -2).trim());
    await expect(page.locator('#status')).toContainText('did not');
  }
});

test('an edited program steps with Explain, its own lines and variables', async ({ page }) => {
  await edit(page, '?program=elsebind&explain=1');
  await typeProgram(page, ELSE_OUTER);
  await compileAndRun(page);
  await ended(page);
  const view = page.locator('#explain');
  await expect(view).toHaveAttribute('data-program', 'elsebind');
  await expect(view).toHaveAttribute('data-state', 'ended');
  const line = (n) => page.locator(`#explain li.line[data-line="${n}"]`);
  await expect(line(12)).toHaveClass(/not-run/);
  await expect(line(14)).toHaveClass(/not-run/);
  // Step by step: the declarations of the edited line 7, then its tests.
  const button = (name) => page.locator('#explain .step-button', { hasText: name });
  await button('Forward').click();
  await expect(page.locator('#explain .step-number')).toHaveText(/^Step 1 of \d+, line 7/);
  await expect(page.locator('#explain table.variables tbody th')).toHaveText(['a', 'x', 'y', 'ok1', 'ok2']);
  const lines = [];
  for (let i = 0; i < 40 && (await button('Forward').getAttribute('aria-disabled')) !== 'true'; i++) {
    lines.push(Number(await page.locator('#explain li.line.current').getAttribute('data-line')));
    await button('Forward').click();
  }
  expect(lines).toEqual(expect.arrayContaining([9, 10, 11, 15]));
  expect(lines).not.toContain(12);
  expect(lines).not.toContain(14);
  await page.keyboard.press('End');
  await expect(page.locator('#explain table.variables tr[data-variable="a"] td.value')).toHaveText(/^100/);
  await expect.poll(() => screen(page)).toBe('100');
});

test('an edited program that runs forever is stopped by Stop, as the twelve are', async ({ page }) => {
  await edit(page, '?program=ifnest');
  await typeProgram(page, '#include <conframe.h>\n\nusing namespace conframe;\n\nvoid conframe::main()\n{\n'
    + '    Int x = 1;\n\n    while (x != 0)\n        print("");\n}\n');
  await compileAndRun(page);
  await expect(page.locator('body')).toHaveAttribute('data-phase', 'running');
  await page.waitForTimeout(500);
  await expect(page.locator('body')).toHaveAttribute('data-phase', 'running');
  await page.locator('#stop').click();
  await expect(page.locator('body')).toHaveAttribute('data-phase', 'stopped');
  await expect(page.locator('#status')).toHaveText('ifnest was stopped by Stop before it ended.');
});

test('the link of an edited program reopens it in the editor, and a source too long is refused', async ({ page, context, baseURL }) => {
  await edit(page, '?program=elsebind');
  await typeProgram(page, ELSE_OUTER);
  await compileAndRun(page);
  await ended(page);
  await expect(page.locator('#link')).toHaveValue(/&source=[A-Za-z0-9_-]+$/);
  const link = await page.locator('#link').inputValue();
  expect(link.startsWith(`${baseURL}index.html#program=elsebind`)).toBe(true);

  const again = await context.newPage();
  await again.goto(link);
  await expect(editor(again)).toContainText('} else if (ok2 != 0)');
  await expect(again.locator('body')).toHaveAttribute('data-compile', 'compiled', { timeout: 150_000 });
  await ended(again);
  await expect.poll(() => screen(again)).toBe('100');

  // Comments that do not compress, longer than a link a browser keeps.
  let seed = 12345;
  const line = () => Array.from({ length: 76 }, () => {
    seed ^= seed << 13;
    seed ^= seed >>> 17;
    seed ^= seed << 5;
    return String.fromCharCode(33 + (seed >>> 0) % 89);
  }).join('');
  const long = Array.from({ length: 16000 }, () => `// ${line()}`).join('\n');
  await pasteProgram(page, `${long}\n${ELSE_OUTER}`);
  await expect.poll(async () => (await page.locator('#link').inputValue()).length).toBeGreaterThan(1 << 20);
  await page.locator('#copy').click();
  await expect(page.locator('#status')).toContainText('shorten the program, or share its source as a file');
});

test('a second compile works with the server gone, the compiler taken from the cache', async ({ page, context }) => {
  await edit(page, '?program=ifnest');
  await compileAndRun(page);
  await ended(page);
  await expect.poll(() => screen(page)).toBe('2');

  // A new visit loads the page and its editor, then the network goes.
  const later = await context.newPage();
  await edit(later, '?program=elsebind');
  await expect(later.locator('body')).toHaveAttribute('data-compiler', 'ready', { timeout: 60_000 });
  await context.setOffline(true);
  try {
    await typeProgram(later, ELSE_OUTER);
    await compileAndRun(later);
    await ended(later);
    await expect.poll(() => screen(later)).toBe('100');
    await expect(later.locator('body')).toHaveAttribute('data-compiler-bytes', '0/0');
  } finally {
    await context.setOffline(false);
  }
  // The compiler's parts and the frame packages are kept once, in the
  // compiler's own cache: the page's copies of what it served hold none of
  // their 89 MB.
  const pageCopies = await later.evaluate(async () => (await (await caches.open('conframe-page')).keys()).map((r) => r.url));
  expect(pageCopies.filter((url) => /\.part$|\/own\//.test(url))).toEqual([]);
});

test('a compiler that cannot be downloaded is said so, and Run says why nothing ran', async ({ page, context }) => {
  await context.route('**/vendor/clang/*.part', (route) => route.abort());
  await edit(page, '?program=ifnest');
  await expect(page.locator('body')).toHaveAttribute('data-compiler', 'unloaded', { timeout: 60_000 });
  await expect(page.locator('#compiler-progress-text')).toContainText('could not be downloaded');
  await compileAndRun(page);
  await expect(page.locator('body')).toHaveAttribute('data-compile', 'failed');
  await expect(page.locator('#status')).toContainText('The compiler could not start');
});

test('no file the page serves is over 25 MiB, which common static hosts refuse', () => {
  const root = process.env.CONFRAME_PAGE_DIR ?? '../web';
  const files = fs.readdirSync(root, { recursive: true }).map((f) => path.join(root, f)).filter((f) => fs.statSync(f).isFile());
  const parts = files.filter((f) => f.endsWith('.part'));
  expect(parts.length).toBeGreaterThan(3);
  expect(files.filter((f) => fs.statSync(f).size > 25 * 2 ** 20)).toEqual([]);
});

test('a visit that never edits fetches nothing of the compiler or the editor', async ({ page }) => {
  const fetched = [];
  page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
  await open(page, '?program=quadroot&input=1%2C-3%2C2%0A');
  await ended(page);
  await expect(page.locator('#source .hljs-keyword').first()).toBeVisible();
  await page.waitForLoadState('networkidle');
  expect(fetched.length).toBeGreaterThan(5);
  expect(fetched.filter((p) => /vendor\/clang|\/own\/|editor|compile|own-program|diagnostics|share-source/.test(p))).toEqual([]);
});

// The editor with an error marked, and an edited program explained, at a
// phone's width and a desktop's, in both colour schemes.
for (const [width, scheme] of [[360, 'light'], [1280, 'dark']]) {
  test(`the editor's states pass axe at ${width} px, ${scheme}`, async ({ page }) => {
    await page.setViewportSize({ width, height: 800 });
    await page.emulateMedia({ colorScheme: scheme });
    await edit(page, '?program=elsebind&explain=1');
    for (const source of ['#include <conframe.h>\nvoid conframe::main()\n{\n    printf("x");\n}\n', ELSE_OUTER]) {
      await typeProgram(page, source);
      await compileAndRun(page);
      await ended(page);
      const { violations } = await new AxeBuilder({ page }).analyze();
      expect(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`)).toEqual([]);
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      expect(overflow).toBeLessThanOrEqual(0);
    }
  });
}
