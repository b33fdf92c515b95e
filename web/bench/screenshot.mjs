// Takes the picture of the page in docs/web.md: a linked quadroot run.
//
//   node bench/screenshot.mjs PAGE_DIR OUTPUT.png     (from <build>/npm)
import { execFileSync, spawn } from 'node:child_process';
import path from 'node:path';
import { chromium } from '@playwright/test';

const [pageDir, output] = process.argv.slice(2);
const port = 8797;
const server = spawn('node', [path.resolve('tests/serve.mjs'), String(port)], { env: { ...process.env, CONFRAME_PAGE_DIR: pageDir }, stdio: 'ignore' });
await new Promise((resolve) => { setTimeout(resolve, 500); });
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  headless: true,
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
try {
  const page = await browser.newPage({ viewport: { width: 900, height: 560 } });
  await page.goto(`http://localhost:${port}/index.html?program=quadroot&input=1%2C2%2C5%0A`);
  await page.waitForFunction(() => document.body.dataset.phase === 'ended');
  await page.screenshot({ path: output });
} finally {
  await browser.close();
  server.kill();
}
