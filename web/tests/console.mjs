// What the tests do with the page: open it, type into the console key by
// key, and read the console's text from the DOM as it shows it.
import { expect } from '@playwright/test';

// The rows of the console as text, trailing blanks and empty rows dropped.
export async function screen(page) {
  const rows = await page.locator('#console .xterm-rows > div').allTextContents();
  const lines = rows.map((row) => row.replace(/\u00a0/g, ' ').trimEnd());
  while (lines.length > 0 && lines.at(-1) === '') lines.pop();
  return lines.join('\n');
}

export async function open(page, query = '') {
  await page.goto(`index.html${query}`);
  await expect(page.locator('#console .xterm-rows')).toBeVisible();
}

export async function ended(page) {
  await expect(page.locator('body')).toHaveAttribute('data-phase', 'ended');
}

export async function waitsForInput(page) {
  await expect(page.locator('body')).toHaveAttribute('data-phase', 'reading');
}

// Types text into the console one key at a time; \n is Enter.
export async function typeKeys(page, text) {
  await page.locator('#console .xterm-helper-textarea').focus();
  for (const ch of text) {
    if (ch === '\n') await page.keyboard.press('Enter');
    else await page.keyboard.type(ch);
  }
}

export async function choose(page, program) {
  await page.locator('#program').selectOption(program);
}
