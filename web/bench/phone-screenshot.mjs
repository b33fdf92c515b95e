// Takes the pictures of a phone in docs/: the page opened without a link,
// its list of programs tapped for sortthree and then the first example of
// its manual tapped, on phones 360 and 414 px wide; each picture is the
// phone's window as the tap leaves it.
//
//   node bench/phone-screenshot.mjs PAGE_DIR OUTPUT_DIR     (from <build>/npm)
// writes OUTPUT_DIR/web-phone-{360,414}-example.png
import path from 'node:path';
import { withLocalBrowser } from './local-browser.mjs';

const [pageDir, outputDir] = process.argv.slice(2);
const phones = { 360: { width: 360, height: 740 }, 414: { width: 414, height: 896 } };

await withLocalBrowser(pageDir, 8795, async (browser, base) => {
  for (const [name, viewport] of Object.entries(phones)) {
    const context = await browser.newContext({ viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 2, colorScheme: 'light' });
    const page = await context.newPage();
    await page.goto(`${base}index.html`);
    await page.waitForFunction(() => document.querySelectorAll('.program-card').length === 12);
    await page.locator('.program-card[data-program="sortthree"]').tap();
    const example = page.locator('#program-examples .example-run').first();
    await example.scrollIntoViewIfNeeded();
    await example.tap();
    await page.waitForFunction(() => document.body.dataset.phase === 'ended');
    await page.waitForTimeout(400);
    await page.screenshot({ path: path.join(outputDir, `web-phone-${name}-example.png`) });
    await context.close();
  }
});
