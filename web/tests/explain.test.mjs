// The Explain switch: a run of the program's explain build, and its source
// shown with the lines that ran and did not, the way each condition went
// and the values, at a glance and exactly; on a phone as well.
import AxeBuilder from '@axe-core/playwright';
import { expect, test } from '@playwright/test';
import { ended, open, screen } from './console.mjs';

const line = (page, n) => page.locator(`#explain li.line[data-line="${n}"]`);

async function explained(page, query) {
  await open(page, query);
  await ended(page);
  await expect(page.locator('#explain')).toHaveAttribute('data-program', /./);
}

test('elsebind: the conditions it tested, which way they went, and the assignments that never ran', async ({ page, baseURL }) => {
  await explained(page, '?program=elsebind&explain=1');
  await expect.poll(() => screen(page)).toBe('-1');
  for (const n of [14, 16]) {
    await expect(line(page, n)).toHaveClass(/not-run/);
    await expect(line(page, n).locator('.chip')).toHaveText(['did not run']);
  }
  for (const n of [11, 12, 13, 15, 18, 19]) await expect(line(page, n)).toHaveClass(/\bran\b/);
  for (const [n, tested, way] of [[11, '10 < 20', 'true'], [12, '20 != 0', 'true'], [13, '5 == 0', 'false'], [15, '0 != 0', 'false']]) {
    await expect(line(page, n).locator('.chip')).toHaveText([tested, way]);
  }
  await expect(line(page, 18).locator('.chip')).toHaveText(['= -1']);
  await expect(page.locator('#link')).toHaveValue(`${baseURL}index.html#program=elsebind&explain=1`);
});

test('freightcharge: each line\'s values at a glance, the exact ones when a line is opened', async ({ page }) => {
  await explained(page, '?program=freightcharge&input=3.7%2C10.5%2C250%0A&explain=1');
  await expect(line(page, 32).locator('.chip')).toHaveText(['= 9518.25']);
  const events = line(page, 32).locator('ol.events');
  await expect(events).toBeHidden();
  await line(page, 32).locator('summary').click();
  await expect(events).toContainText('round 9518.25012266635894775390625 (extended) into 9518.25 (single), inexactly');
  await expect(events).toContainText('3.7000000476837158203125 × 10.5 = 38.85000050067901611328125 (extended)');
  await expect(line(page, 12).locator('.chip').first()).toHaveText('read 3.70000005…');
  await expect(line(page, 18)).toHaveClass(/not-run/);
});

test('the switch runs the same input again with and without the explanation, and the link says so', async ({ page, baseURL }) => {
  await open(page, '?program=stepfunc&input=13%0A');
  await ended(page);
  await expect(page.locator('#explain')).toBeHidden();
  await expect(page.locator('.source-code')).toBeVisible();
  await page.locator('#explain-switch').check();
  await ended(page);
  await expect(page.locator('#explain')).toHaveAttribute('data-program', 'stepfunc');
  await expect(page.locator('.source-code')).toBeHidden();
  await expect(line(page, 11).locator('.chip')).toHaveText(['13 > 12', 'true']);
  await expect(line(page, 14)).toHaveClass(/not-run/);
  await expect(page.locator('#link')).toHaveValue(`${baseURL}index.html#program=stepfunc&input=13%0A&explain=1`);
  await page.locator('#explain-switch').uncheck();
  await ended(page);
  await expect(page.locator('#explain')).toBeHidden();
  await expect(page.locator('.source-code')).toBeVisible();
  await expect.poll(() => screen(page)).toBe('13\n23');
  await expect(page.locator('#link')).toHaveValue(`${baseURL}index.html#program=stepfunc&input=13%0A`);
});

test.describe('on a phone', () => {
  test.use({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });

  test('the source fits the screen and a tap opens a line', async ({ page }) => {
    await explained(page, '?program=quadroot&input=1%2C1e20%2C1%0A&explain=1');
    const widths = await page.evaluate(() => ({ page: document.documentElement.scrollWidth, screen: innerWidth }));
    expect(widths.page).toBeLessThanOrEqual(widths.screen);
    await expect(line(page, 16).locator('.chip.stop')).toHaveText('Overflow');
    await line(page, 16).locator('summary').tap({ position: { x: 12, y: 8 } });
    await expect(line(page, 16).locator('ol.events')).toContainText('floating-point fault stop: "Overflow"');
    await expect(line(page, 17)).toHaveClass(/not-run/);
  });
});

for (const colorScheme of ['light', 'dark']) {
  test(`axe-core finds nothing wrong with an explained run, a line opened, in the ${colorScheme} scheme`, async ({ page }) => {
    await page.emulateMedia({ colorScheme });
    await explained(page, '?program=freightcharge&input=3.7%2C10.5%2C250%0A&explain=1');
    await line(page, 32).locator('summary').click();
    const { violations } = await new AxeBuilder({ page }).analyze();
    expect(violations.map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`)).toEqual([]);
  });
}
