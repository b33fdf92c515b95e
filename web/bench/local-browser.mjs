// The page served by tests/serve.mjs on localhost, seen by the chromium on
// PATH, headless and kept off the network: withLocalBrowser(PAGE_DIR,
// PORT, use) calls use(browser, base), the page's address, and stops both.
import { execFileSync, spawn } from 'node:child_process';
import path from 'node:path';
import { chromium } from '@playwright/test';

// The chromium on PATH, headless and kept off the network.
export const launchLocalChromium = () => chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  headless: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-default-apps', '--disable-extensions'],
});

export async function withLocalBrowser(pageDir, port, use) {
  const server = spawn('node', [path.resolve('tests/serve.mjs'), String(port)], { env: { ...process.env, CONFRAME_PAGE_DIR: pageDir }, stdio: 'ignore' });
  await new Promise((resolve) => { setTimeout(resolve, 500); });
  const browser = await launchLocalChromium();
  try {
    return await use(browser, `http://localhost:${port}/`);
  } finally {
    await browser.close();
    server.kill();
  }
}
