// Takes the pictures of a program of one's own in docs/: the editor with an
// error marked (a format that does not fit its argument), and an edited
// elsebind, its else bound to the outer if, stepping with Explain.
//
//   node bench/own-program-screenshot.mjs PAGE_DIR DOCS_DIR     (from <build>/npm)
import path from 'node:path';
import { withLocalBrowser } from './local-browser.mjs';

const [pageDir, docs] = process.argv.slice(2);
const head = '// elsebind, its else bound to the outer if.\n#include <conframe.h>\n\nusing namespace conframe;\n\nvoid conframe::main()\n{\n'
  + '    Int a = 100, x = 10, y = 20, ok1 = 5, ok2 = 0;\n\n    if (x < y) {\n        if (y != 0)\n            if (ok1 == 0)\n'
  + '                a = 1;\n    } else if (ok2 != 0)\n        a = 10;\n';
const programs = {
  error: `${head}    Single half = a / 2.0;\n    print("%d and %d\\n", a, half);\n}\n`,
  stepping: `${head}    print("%d\\n", a);\n}\n`,
};

async function compiled(page, source) {
  const editor = page.locator('#editor .cm-content');
  await editor.click();
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Delete');
  await editor.evaluate((element, text) => document.execCommand('insertText', false, text), source);
  await page.evaluate(() => { delete document.body.dataset.compile; });
  await page.locator('#own-run').click();
  await page.waitForFunction(() => ['compiled', 'failed'].includes(document.body.dataset.compile), null, { timeout: 300_000 });
  await page.waitForFunction(() => document.body.dataset.phase === 'ended');
}

await withLocalBrowser(pageDir, 8795, async (browser, base) => {
  const context = await browser.newContext({ viewport: { width: 1440, height: 1100 }, colorScheme: 'light' });
  const page = await context.newPage();
  await page.goto(`${base}index.html?program=elsebind&explain=1`);
  await page.waitForFunction(() => document.body.dataset.phase === 'ended');
  await page.locator('#edit').click();
  await compiled(page, programs.error);
  await page.locator('.source').scrollIntoViewIfNeeded();
  await page.waitForTimeout(200);
  await page.locator('.source').screenshot({ path: path.join(docs, 'own-program-error.png') });

  await compiled(page, programs.stepping);
  await page.waitForFunction(() => document.querySelector('#explain')?.dataset.state === 'ended');
  for (let i = 0; i < 9; i++) await page.locator('#explain .step-button', { hasText: 'Forward' }).click();
  await page.locator('.workbench').scrollIntoViewIfNeeded();
  await page.waitForTimeout(200);
  await page.locator('.workbench').screenshot({ path: path.join(docs, 'own-program-stepping.png') });
  await context.close();
});
