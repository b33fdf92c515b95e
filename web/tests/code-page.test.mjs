// The console's code page, 437, both ways: what each byte shows as, the
// byte each typed character becomes, and a character it lacks, which is
// not typed. A link takes bytes: %82 is byte 130.
import { expect, test } from '@playwright/test';
import iconv from 'iconv-lite';
import { ended, open, screen, servedAs, typeKeys, waitsForInput } from './console.mjs';
import { onNode } from './oracle.mjs';

const CONTROLS = { 7: '\x07', 8: '\b', 9: '\t', 10: '\n', 13: '\r' };

test('every byte shows as code page 437 shows it, but for the controls the console acts on', async ({ page }) => {
  await open(page, '?program=switchnest');
  const shown = await page.evaluate(async (module) => {
    const { shownBytes } = await import(`./${module}`);
    return Array.from({ length: 256 }, (_, byte) => shownBytes([byte]));
  }, servedAs('code-page.mjs'));
  const glyphs = ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼';
  for (let byte = 0; byte < 256; byte++) {
    let expected = byte >= 128 ? iconv.decode(Buffer.from([byte]), 'cp437') : String.fromCharCode(byte);
    if (byte < 32) expected = CONTROLS[byte] ?? glyphs[byte];
    if (byte === 127) expected = '⌂';
    expect(shown[byte], `byte ${byte}`).toBe(expected);
  }
});

test('typed characters go to the program as their code page 437 bytes, and so does a link', async ({ page, baseURL }) => {
  const cases = [
    { typed: 'é', byte: 0x82 }, { typed: 'Ç', byte: 0x80 }, { typed: 'ÿ', byte: 0x98 }, { typed: '½', byte: 0xab },
    { typed: '░', byte: 0xb0 }, { typed: '╬', byte: 0xce }, { typed: 'α', byte: 0xe0 }, { typed: 'ß', byte: 0xe1 },
    { typed: 'µ', byte: 0xe6 }, { typed: '■', byte: 0xfe },
  ];
  for (const c of cases) {
    const hex = c.byte.toString(16).toUpperCase();
    const expected = onNode('lowerchar', `${String.fromCharCode(c.byte)}\r\n`).shown;
    expect(expected).toBe(c.typed);

    await open(page, '?program=lowerchar');
    await waitsForInput(page);
    await typeKeys(page, `${c.typed}\n`);
    await ended(page);
    await expect.poll(() => screen(page), { message: c.typed }).toBe(`${c.typed}\n${expected}`);
    await expect(page.locator('#link')).toHaveValue(`${baseURL}index.html#program=lowerchar&input=%${hex}%0A`);

    await open(page, `?program=lowerchar&input=%${hex}%0A`);
    await ended(page);
    await expect.poll(() => screen(page), { message: `%${hex}` }).toBe(`${c.typed}\n${expected}`);
  }
});

test('a character that code page 437 lacks is not typed, and the page says so', async ({ page }) => {
  await open(page, '?program=lowerchar');
  await waitsForInput(page);
  for (const [typed, named] of [['€', 'U+20AC'], ['ã', 'U+00E3'], ['Ж', 'U+0416'], ['😀', 'U+1F600']]) {
    await typeKeys(page, typed);
    await expect(page.locator('#typing-note')).toHaveText(`${typed} (${named}) is not a character of the console's code page 437, so it was not typed.`);
    await expect.poll(() => screen(page)).toBe('');
  }
  await typeKeys(page, 'Q\n');
  await ended(page);
  await expect.poll(() => screen(page)).toBe('Q\nq');
});

test('keys that send escape sequences type nothing', async ({ page }) => {
  await open(page, '?program=stepfunc');
  await waitsForInput(page);
  await typeKeys(page, '1');
  for (const key of ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'F2', 'Insert', 'Delete', 'Escape']) await page.keyboard.press(key);
  await typeKeys(page, '3\n');
  await ended(page);
  await expect.poll(() => screen(page)).toBe(`13\n${onNode('stepfunc', '13\r\n').shown}`);
});

test('the link always holds what the console shows, the line being typed included', async ({ page, baseURL }) => {
  const link = (input) => `${baseURL}index.html#program=quadroot${input ? `&input=${input}` : ''}`;
  await open(page, '?program=quadroot');
  await waitsForInput(page);
  await expect(page.locator('#link')).toHaveValue(link(''));
  await typeKeys(page, '1,-3');
  await expect(page.locator('#link')).toHaveValue(link('1%2C-3'));
  await page.keyboard.press('Backspace');
  await expect(page.locator('#link')).toHaveValue(link('1%2C-'));
  await page.keyboard.press('Control+z');
  await typeKeys(page, ' ');
  await expect(page.locator('#link')).toHaveValue(link('1%2C-%1A+'));

  // Opening that link shows the same console, waiting for the line's end.
  await open(page, '?program=quadroot&input=1%2C-%1A+');
  await waitsForInput(page);
  await expect.poll(() => screen(page)).toBe('1,-^Z');
  await expect(page.locator('#link')).toHaveValue(link('1%2C-%1A+'));
});
