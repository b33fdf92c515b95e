// What a learner sees of a run: the console and its status come into view
// whenever a click, a tap or a key starts one, on a desktop and on phones;
// a console wider than a phone says how much of it shows, and the rest is
// within reach; the status stands out.
import { expect, test } from '@playwright/test';
import { ended, screen, waitsForInput } from './console.mjs';
import { onNode } from './oracle.mjs';

const DESKTOP = { viewport: { width: 1280, height: 800 } };
const phone = (width, height) => ({ viewport: { width, height }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });

// Whether the console's frame and the status below it are both in the window.
const consoleInView = (page) => page.evaluate(() => {
  const frame = document.getElementById('console-frame').getBoundingClientRect();
  const status = document.getElementById('status').getBoundingClientRect();
  return frame.top >= 0 && status.bottom <= window.innerHeight;
});

async function tapOrClick(page, locator, touch) {
  if (touch) await locator.tap();
  else await locator.click();
}

const screens = [['a desktop', DESKTOP, false], ['a 360 px phone', phone(360, 740), true], ['a 414 px phone', phone(414, 896), true]];

for (const [name, device, touch] of screens) {
  test.describe(`on ${name}`, () => {
    test.use(device);

    test('a run started by a card, an example, Run again or the chooser brings the console and its status into view', async ({ page }) => {
      await page.goto('index.html');
      await waitsForInput(page);
      await expect(page.locator('#program-list .program-card')).toHaveCount(12);
      const starts = [
        ['a card', () => tapOrClick(page, page.locator('.program-card[data-program="sortthree"]'), touch), 'sortthree'],
        ['an example', async () => {
          const example = page.locator('#program-examples .example-run').first();
          await example.scrollIntoViewIfNeeded();
          await tapOrClick(page, example, touch);
        }, 'sortthree'],
        ['Run again, after scrolling to the manual', async () => {
          await page.locator('#manual').scrollIntoViewIfNeeded();
          await page.locator('#run').focus({ preventScroll: true });
          await page.keyboard.press('Enter');
        }, 'sortthree'],
        ['the chooser, by a key', async () => {
          await page.evaluate(() => window.scrollTo(0, 0));
          await page.locator('#program').focus({ preventScroll: true });
          await page.keyboard.press('ArrowDown');
        }, 'gradeband'],
      ];
      for (const [how, startRun, program] of starts) {
        await startRun();
        await expect(page.locator('#status')).toContainText(program);
        await expect.poll(() => consoleInView(page), { message: how }).toBe(true);
        // And it stays there as the program's texts arrive.
        await expect(page.locator('#program-name')).toHaveText(program);
        await page.waitForTimeout(300);
        expect(await consoleInView(page), how).toBe(true);
      }
    });

    test('at load, a link\'s run is in view and takes the keys; without a link no console out of view has the focus', async ({ page }) => {
      await page.goto('index.html?program=leapyear&input=1996%0A');
      await ended(page);
      await expect(page.locator('#program-list .program-card')).toHaveCount(12);
      await expect.poll(() => consoleInView(page)).toBe(true);

      await page.goto('index.html');
      await waitsForInput(page);
      await expect(page.locator('#manual h3').first()).toBeVisible();
      const focusedUnseen = await page.evaluate(() => {
        const frame = document.getElementById('console-frame');
        const box = frame.getBoundingClientRect();
        return frame.contains(document.activeElement) && (box.bottom < 0 || box.top > window.innerHeight);
      });
      expect(focusedUnseen).toBe(false);
    });
  });
}

// The answer of a linked quadroot run is 56 columns wide.
for (const width of [360, 414]) {
  test.describe(`${width} px wide`, () => {
    test.use(phone(width, 800));

    test('a console wider than the phone says how much of it shows, and its last column is within reach', async ({ page }) => {
      await page.goto('index.html?program=quadroot&input=1%2C-3%2C2%0A');
      await ended(page);
      await expect.poll(() => screen(page)).toBe(`1,-3,2\n${onNode('quadroot', '1,-3,2\r\n').shown}`);
      const note = page.locator('#console-more');
      await expect(note).toBeVisible();
      const shown = Number((await note.textContent()).match(/^The console is 80 columns wide and (\d+) of them show here: scroll it sideways for the rest\.$/)?.[1]);
      const frame = page.locator('#console-frame');
      const seen = await frame.evaluate((element) => {
        const cell = element.querySelector('.xterm-screen').getBoundingClientRect().width / 80;
        const visible = Math.floor(element.clientWidth / cell);
        element.scrollLeft = element.scrollWidth;
        const right = element.querySelector('.xterm-screen').getBoundingClientRect().right;
        return { visible, lastInReach: right <= element.getBoundingClientRect().right + 1 };
      });
      expect(shown).toBe(seen.visible);
      expect(shown).toBeLessThan(80);
      expect(seen.lastInReach).toBe(true);
    });
  });
}

test.describe('a desktop', () => {
  test.use(DESKTOP);

  test('the whole console shows, with no note, and the status stands out in bold', async ({ page }) => {
    await page.goto('index.html?program=ifnest');
    await ended(page);
    await expect(page.locator('#console-more')).toBeHidden();
    expect(await page.locator('#status').evaluate((status) => getComputedStyle(status).fontWeight)).toBe('600');
  });
});
