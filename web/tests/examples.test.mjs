// Each program's examples from its manual page, typed into the console key
// by key: the console shows the echoed input, then what the manual shows.
import fs from 'node:fs';
import path from 'node:path';
import { expect, test } from '@playwright/test';
import { ended, open, screen, typeKeys, waitsForInput } from './console.mjs';

const manDir = process.env.CONFRAME_MAN_DIR ?? '../../man';
const unescape = (text) => text.replace(/\\-/g, '-').replace(/\\e/g, '\\').replace(/\\\\/g, '\\');

// ".EX" blocks whose first line is "$ echo INPUT | program" or "$ program".
function examples() {
  const found = [];
  for (const file of fs.readdirSync(manDir).filter((name) => name.endsWith('.1.in')).sort()) {
    const text = fs.readFileSync(path.join(manDir, file), 'utf8');
    for (const block of text.matchAll(/^\.EX\n([\s\S]*?)^\.EE$/gm)) {
      const [command, ...output] = block[1].trimEnd().split('\n').map(unescape);
      const piped = command.match(/^\$ echo (.*) \| (\w+)$/);
      const alone = command.match(/^\$ (\w+)$/);
      if (piped) found.push({ program: piped[2], input: `${piped[1]}\n`, output });
      else if (alone) found.push({ program: alone[1], input: undefined, output });
    }
  }
  return found;
}

const all = examples();
test('every program has an example in its manual page', () => {
  expect(new Set(all.map((e) => e.program)).size).toBe(12);
});

for (const example of all) {
  const title = example.input === undefined ? example.program : `${example.program} given ${JSON.stringify(example.input)}`;
  test(`the manual's example: ${title}`, async ({ page }) => {
    await open(page, `?program=${example.program}`);
    const shown = [];
    if (example.input !== undefined) {
      await waitsForInput(page);
      await typeKeys(page, example.input);
      shown.push(example.input.trimEnd());
    }
    await ended(page);
    shown.push(...example.output);
    await expect.poll(() => screen(page)).toBe(shown.join('\n'));
    await expect(page.locator('#status')).toHaveText(`${example.program} ended normally: exit status 0.`);
  });
}
