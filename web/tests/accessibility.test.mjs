// axe-core finds nothing wrong with the page in any state, in either
// colour scheme, on a desktop and on a 360 px phone: loaded, waiting for
// input, running, ended, after a fault stop, explained after a fault stop
// with the stop's line opened, for a link whose name is no program's, and
// the notice where the page cannot run. Focus stays visible.
import AxeBuilder from '@axe-core/playwright';
import { expect, test } from '@playwright/test';
import { ended, open, typeKeys, waitsForInput } from './console.mjs';

async function violations(page) {
  const { violations: found } = await new AxeBuilder({ page }).analyze();
  return found.map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}

const states = {
  async loaded(page) {
    await open(page);
    await expect(page.locator('#source .hljs-keyword').first()).toBeVisible();
  },
  async 'waiting for input'(page) {
    await open(page, '?program=leapyear');
    await waitsForInput(page);
    await typeKeys(page, '19');
  },
  // The program's module is held back, so the run has started and not ended.
  async running(page) {
    await page.addInitScript(() => {
      const compile = WebAssembly.compileStreaming;
      WebAssembly.compileStreaming = (response) => new Promise((resolve) => {
        window.releaseRun = () => resolve(compile(response));
      });
    });
    await open(page, '?program=gradeband&input=95%0A');
    await expect(page.locator('#status')).toHaveText('gradeband is running.');
    return () => page.evaluate(() => window.releaseRun());
  },
  async ended(page) {
    await open(page, '?program=quadroot&input=1%2C2%2C5%0A');
    await ended(page);
  },
  async 'a fault stop'(page) {
    await open(page, '?program=quadroot&input=1e38%2C1e38%2C1%0A');
    await ended(page);
    await expect(page.locator('body')).toHaveAttribute('data-exit-status', '1');
  },
  async 'an explained fault stop, its line opened'(page) {
    await open(page, '?program=quadroot&input=1e38%2C1e38%2C1%0A&explain=1');
    await ended(page);
    const stopped = page.locator('#explain li.line', { has: page.locator('.chip.stop') }).first();
    await stopped.locator('summary').click();
    await expect(stopped.locator('ol.events .tone-stop').first()).toBeVisible();
  },
  async 'a link whose name is no program\'s'(page) {
    await open(page, '?program=%3Cimg%20src%3Dx%3E');
    await expect(page.locator('body')).toHaveAttribute('data-phase', 'refused');
    await expect(page.locator('#source .hljs-keyword').first()).toBeVisible();
  },
};

const screens = {
  desktop: { viewport: { width: 1280, height: 720 } },
  '360 px phone': { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true },
};

for (const [screenName, screen] of Object.entries(screens)) for (const colorScheme of ['light', 'dark']) {
  test.describe(`${screenName}, ${colorScheme} scheme`, () => {
    test.use({ colorScheme, ...screen });

    for (const [state, reach] of Object.entries(states)) {
      test(`no violations: ${state}`, async ({ page }) => {
        const release = await reach(page);
        expect(await violations(page)).toEqual([]);
        await release?.();
      });
    }

    test('no violations: the notice where the page cannot run', async ({ browser, baseURL }) => {
      const context = await browser.newContext({ serviceWorkers: 'block', colorScheme, ...screen });
      const page = await context.newPage();
      await page.goto(`${baseURL}index.html?program=quadroot`);
      await expect(page.locator('#notice')).toBeVisible({ timeout: 10_000 });
      await expect(page.locator('#source .hljs-keyword').first()).toBeVisible();
      expect(await violations(page)).toEqual([]);
      await context.close();
    });
  });
}

test('the focus is visible on every control the keyboard reaches', async ({ page }) => {
  await open(page, '?program=switchnest');
  await ended(page);
  await page.locator('body').focus();
  const unseen = [];
  for (let step = 0; step < 40; step++) {
    await page.keyboard.press('Tab');
    const focus = await page.evaluate(() => {
      const element = document.activeElement;
      if (element === document.body) return { outline: true };
      const ring = element.closest('.console-frame') ?? element;
      const style = getComputedStyle(ring);
      return { id: element.id || element.className, outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
    });
    if (!focus.outline) unseen.push(focus.id);
  }
  expect(unseen).toEqual([]);
});
