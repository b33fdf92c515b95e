// Takes the pictures of the stepper in docs/explain.md: freightcharge
// given 3.7,10.5,250 and stepped to the store into f, on a wide screen and
// on a phone of 360 px.
//
//   node bench/stepper-screenshot.mjs PAGE_DIR WIDE.png PHONE.png     (from <build>/npm)
import { withLocalBrowser } from './local-browser.mjs';

const [pageDir, wide, phone] = process.argv.slice(2);
const STEP = 'program=freightcharge&input=3.7%2C10.5%2C250%0A&explain=1';

async function picture(browser, base, { viewport, isMobile }, output) {
  const context = await browser.newContext({ viewport, isMobile, hasTouch: isMobile, deviceScaleFactor: isMobile ? 2 : 1, colorScheme: 'light' });
  const page = await context.newPage();
  await page.goto(`${base}index.html?${STEP}`);
  await page.waitForFunction(() => document.querySelector('#explain')?.dataset.state === 'ended');
  await page.locator('#explain .step-button', { hasText: 'Last' }).click();
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  await page.waitForTimeout(400);
  if (isMobile) {
    await page.locator('#explain .stepper').evaluate((e) => e.scrollIntoView({ block: 'start' }));
    await page.waitForTimeout(200);
    await page.screenshot({ path: output });
  } else {
    await page.locator('.workbench').scrollIntoViewIfNeeded();
    await page.locator('.workbench').screenshot({ path: output });
  }
  await context.close();
}

await withLocalBrowser(pageDir, 8799, async (browser, base) => {
  await picture(browser, base, { viewport: { width: 1280, height: 1000 }, isMobile: false }, wide);
  await picture(browser, base, { viewport: { width: 360, height: 740 }, isMobile: true }, phone);
});
