// The stepper of an explained run: the run walked through forwards and
// backwards by its buttons and keys, the current line, the variables at
// each step, the output so far leading to the step that wrote it, the step
// in the link; on a phone within one screen; axe in every state of it.
import AxeBuilder from '@axe-core/playwright';
import { expect, test } from '@playwright/test';
import { ended, open, typeKeys, waitsForInput } from './console.mjs';

const FREIGHT = '?program=freightcharge&input=3.7%2C10.5%2C250%0A&explain=1';
// The same run as the page's link gives it, after `#`.
const FREIGHT_LINK = '#program=freightcharge&input=3.7%2C10.5%2C250%0A&explain=1';
const view = (page) => page.locator('#explain');
const number = (page) => page.locator('#explain .step-number');
const button = (page, name) => page.locator('#explain .step-button', { hasText: name });
const current = (page) => page.locator('#explain li.line.current');
const words = (page) => page.locator('#explain .step-words');

async function explained(page, query) {
  await open(page, query);
  await ended(page);
  await expect(view(page)).toHaveAttribute('data-state', 'ended');
}

// The step the stepper shows, and its count, from its number.
async function stepShown(page) {
  const [, step, of] = (await number(page).textContent()).match(/^Step (\d+) of (\d+)/) ?? [null, '0', null];
  return { step: Number(step), of: of === null ? null : Number(of) };
}

test('freightcharge: the glance first, then every step by the keys and buttons, the current line marked', async ({ page }) => {
  await explained(page, FREIGHT);
  await expect(number(page)).toContainText('Before the first step');
  await expect(page.locator('#explain li.line[data-line="32"] .chip')).toHaveText(['= 9518.25']);
  await expect(current(page)).toHaveCount(0);
  await button(page, 'Forward').click();
  await expect(number(page)).toHaveText(/^Step 1 of \d+, line 9/);
  await expect(current(page)).toHaveAttribute('data-line', '9');
  await expect(current(page)).toHaveAttribute('aria-current', 'step');
  // While it steps, the chips give way to the step's own words.
  await expect(page.locator('#explain li.line[data-line="32"] .chip')).toBeHidden();
  await page.keyboard.press('End');
  const { of } = await stepShown(page);
  await expect(number(page)).toHaveText(`Step ${of} of ${of}, line 33`);
  await expect(words(page)).toHaveText('the run ends with status 0');
  await page.keyboard.press('ArrowLeft');
  await expect(words(page)).toContainText('write "freight=      9518.2500"');
  await button(page, 'Back').click();
  await expect(current(page)).toHaveAttribute('data-line', '32');
  await expect(words(page)).toContainText('into 9518.25 (single), inexactly');
  // The widenings of line 32 are folded into the steps that use them.
  await expect(page.locator('#explain .step-folded')).toBeHidden();
  await page.keyboard.press('Home');
  await expect(number(page)).toContainText('Before the first step');
  await expect(page.locator('#explain li.line[data-line="32"] .chip')).toBeVisible();
  // No step before the first, nor after the last.
  await page.keyboard.press('ArrowLeft');
  await expect(number(page)).toContainText('Before the first step');
  await button(page, 'Last').click();
  await page.keyboard.press('ArrowRight');
  await expect(number(page)).toHaveText(`Step ${of} of ${of}, line 33`);
  // The button that cannot go further says so, and keeps the focus.
  await expect(button(page, 'Forward')).toHaveAttribute('aria-disabled', 'true');
  await expect(button(page, 'Last')).toBeFocused();
});

test('freightcharge: the output so far, and its 9518.2500 leads to the write\'s step', async ({ page }) => {
  await explained(page, FREIGHT);
  await button(page, 'Forward').click();
  await expect(page.locator('#step-output')).toHaveText('nothing yet');
  await button(page, 'Last').click();
  const output = page.locator('#step-output .output-piece');
  await expect(output).toHaveText(['freight=      9518.2500']);
  await output.click({ position: { x: (await output.boundingBox()).width - 10, y: 5 } });
  await expect(words(page)).toContainText('write "freight=      9518.2500"');
  await expect(current(page)).toHaveAttribute('data-line', '33');
  await page.keyboard.press('ArrowLeft');
  await expect(page.locator('#step-output')).toHaveText('nothing yet');
});

test('freightcharge: every variable by name at each step, as the console holds it, the one that changed marked', async ({ page }) => {
  await explained(page, FREIGHT);
  const row = (name) => page.locator(`#explain table.variables tr[data-variable="${name}"]`);
  const value = (name) => row(name).locator('td.value');
  await button(page, 'Forward').click();
  await expect(page.locator('#explain table.variables tbody th')).toHaveText(['c', 's', 'p', 'w', 'd', 'f']);
  await expect(value('c')).toHaveText('0changed');
  await expect(value('s')).toHaveText('not declared yet');
  // To the read of p.
  while (!/read %f/.test(await words(page).textContent())) await page.keyboard.press('ArrowRight');
  await expect(words(page)).toContainText('into p');
  await expect(row('p')).toHaveClass(/changed/);
  await expect(value('p')).toHaveText('3.70000005…changed');
  await expect(row('p').locator('td').first()).toHaveText('single');
  await expect(page.locator('#explain tr.changed')).toHaveCount(1);
  await page.locator('#step-exact').check();
  await expect(value('p')).toHaveText('3.7000000476837158203125changed');
  await page.locator('#step-exact').uncheck();
  await page.keyboard.press('ArrowLeft');
  await expect(value('p')).toHaveText('0');
  // The last store, into f.
  await page.keyboard.press('End');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  await expect(current(page)).toHaveAttribute('data-line', '32');
  await expect(value('f')).toHaveText('9518.25changed');
  await expect(value('p')).toHaveText('3.70000005…');
  await expect(value('s')).toHaveText('250');
  await expect(value('d')).toHaveText('2');
});

test('the link keeps the step, and a link with a step opens at it', async ({ page, baseURL }) => {
  await explained(page, FREIGHT);
  await button(page, 'Forward').click();
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await expect(page.locator('#link')).toHaveValue(`${baseURL}index.html${FREIGHT_LINK}&step=3`);
  await page.keyboard.press('Home');
  await expect(page.locator('#link')).toHaveValue(`${baseURL}index.html${FREIGHT_LINK}`);
  // The store into f, before the write and the end.
  await page.keyboard.press('End');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  await expect(words(page)).toContainText('stored into f');
  const { step: store } = await stepShown(page);
  await expect(page.locator('#link')).toHaveValue(`${baseURL}index.html${FREIGHT_LINK}&step=${store}`);
  await explained(page, `${FREIGHT}&step=${store}`);
  await expect(number(page)).toHaveText(new RegExp(`^Step ${store} of \\d+, line 32`));
  await expect(words(page)).toContainText('stored into f');
  await expect(page.locator('#link')).toHaveValue(`${baseURL}index.html${FREIGHT_LINK}&step=${store}`);
  // A step beyond the run's last shows the last.
  await explained(page, `${FREIGHT}&step=999`);
  const { step, of } = await stepShown(page);
  expect(step).toBe(of);
});

test('elsebind: stepping through never lands on the assignments that never ran', async ({ page }) => {
  await explained(page, '?program=elsebind&explain=1');
  await button(page, 'Forward').focus();
  const visited = [];
  for (;;) {
    await page.keyboard.press('ArrowRight');
    const { step, of } = await stepShown(page);
    visited.push(Number(await current(page).getAttribute('data-line')));
    if (step === of) break;
  }
  expect(new Set(visited)).toEqual(new Set([9, 11, 12, 13, 15, 18, 19]));
  expect(visited).toEqual([...visited].sort((a, b) => a - b));
});

test('quadroot 1,1e20,1: the steps up to the stop, and the stop\'s message in the output', async ({ page }) => {
  await explained(page, '?program=quadroot&input=1%2C1e20%2C1%0A&explain=1');
  await button(page, 'Last').click();
  await page.keyboard.press('ArrowLeft');
  await expect(words(page)).toContainText('floating-point fault stop: "Overflow"');
  await expect(words(page)).toHaveClass(/tone-stop/);
  await expect(current(page)).toHaveAttribute('data-line', '16');
  // The store that overflowed never landed: disc keeps its value.
  await expect(page.locator('#explain tr[data-variable="disc"] td.value')).toHaveText('0');
  await expect(page.locator('#explain tr.changed')).toHaveCount(0);
  await expect(page.locator('#step-output')).toContainText('The equation');
  await expect(page.locator('#step-output')).toContainText('Floating point error: Overflow.');
  await page.keyboard.press('ArrowLeft');
  await expect(page.locator('#step-output')).toHaveText('The equation');
});

test('freightcharge waiting for its input: the steps up to its scan, whose line waits; all of them once it has read', async ({ page }) => {
  await open(page, '?program=freightcharge&explain=1');
  await waitsForInput(page);
  await expect(view(page)).toHaveAttribute('data-state', 'waiting');
  await expect(page.locator('#explain li.line.waiting')).toHaveAttribute('data-line', '12');
  await expect(page.locator('#explain li.line[data-line="12"] .chip.waiting')).toHaveText('waits for input');
  await button(page, 'Last').click();
  await expect(number(page)).toHaveText(/^Step (\d+) of \1, line 12: waits for input$/);
  await expect(current(page)).toHaveAttribute('data-line', '12');
  await expect(words(page)).toContainText('waits for a line of input');
  await expect(page.locator('#explain li.line[data-line="13"]')).toHaveClass(/not-run/);
  const { step } = await stepShown(page);
  await typeKeys(page, '3.7,10.5,250\n');
  await ended(page);
  await expect(view(page)).toHaveAttribute('data-state', 'ended');
  // The step it showed stays, no longer waiting, with the rest of the run after it.
  await expect(number(page)).toHaveText(new RegExp(`^Step ${step} of \\d+, line 12$`));
  await expect(page.locator('#explain li.line.waiting')).toHaveCount(0);
  await expect(page.locator('#explain li.line[data-line="13"]')).toHaveClass(/\bran\b/);
});

test.describe('on a phone of 360 px', () => {
  test.use({ viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });

  test('the current line, the controls and the variables fit one screen, with no sideways scrolling', async ({ page }) => {
    await explained(page, '?program=quadroot&input=1%2C-3%2C2%0A&explain=1');
    await button(page, 'Forward').tap();
    await button(page, 'Last').tap();
    await button(page, 'Back').tap();
    await expect(current(page)).toBeVisible();
    const fit = await page.evaluate(() => {
      const box = (selector) => document.querySelector(selector).getBoundingClientRect();
      const top = box('#explain .stepper').top;
      const bottom = box('#explain table.variables').bottom;
      const line = box('#explain li.line.current');
      const list = box('#explain ol.source');
      return {
        height: bottom - top, screen: innerHeight, page: document.documentElement.scrollWidth, width: innerWidth,
        lineInList: line.top >= list.top - 1 && line.bottom <= list.bottom + 1,
      };
    });
    expect(fit.height).toBeLessThanOrEqual(fit.screen);
    expect(fit.page).toBeLessThanOrEqual(fit.width);
    expect(fit.lineInList).toBe(true);
  });
});

for (const colorScheme of ['light', 'dark']) {
  for (const viewport of [{ width: 360, height: 740 }, { width: 1280, height: 900 }]) {
    test(`axe-core finds nothing wrong in the stepper's states, ${viewport.width} px, ${colorScheme}`, async ({ page }) => {
      await page.setViewportSize(viewport);
      await page.emulateMedia({ colorScheme });
      await explained(page, '?program=quadroot&input=1%2C1e20%2C1%0A&explain=1');
      const problems = async (state) => (await new AxeBuilder({ page }).include('#explain').analyze()).violations
        .map((v) => `${state}: ${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
      const found = [...await problems('the glance')];
      await button(page, 'Forward').click();
      found.push(...await problems('the first step'));
      await button(page, 'Last').click();
      await page.keyboard.press('ArrowLeft');
      found.push(...await problems('the stop'));
      await page.locator('#step-exact').check();
      found.push(...await problems('exact decimals'));
      await open(page, '?program=freightcharge&explain=1');
      await expect(view(page)).toHaveAttribute('data-state', 'waiting');
      found.push(...await problems('waiting, the glance'));
      await button(page, 'Last').click();
      await expect(words(page)).toHaveClass(/waiting/);
      found.push(...await problems('waiting, its scan'));
      expect(found).toEqual([]);
    });
  }
}
