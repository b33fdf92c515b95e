// The browser tests drive the chromium found on PATH (or named by
// CONFRAME_CHROMIUM), headless and kept off the network, against the page
// served by a plain static server on localhost.
import { execFileSync } from 'node:child_process';
import { defineConfig } from '@playwright/test';

const chromium = process.env.CONFRAME_CHROMIUM
  ?? execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const port = Number(process.env.CONFRAME_PAGE_PORT ?? 8714);

export default defineConfig({
  testDir: './tests',
  testMatch: '*.test.mjs',
  timeout: 30_000,
  workers: 2,
  reporter: [['list']],
  use: {
    baseURL: `http://localhost:${port}/`,
    browserName: 'chromium',
    headless: true,
    launchOptions: {
      executablePath: chromium,
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--disable-default-apps', '--disable-extensions',
        '--no-default-browser-check', '--metrics-recording-only'],
    },
  },
  webServer: {
    command: `node tests/serve.mjs ${port}`,
    url: `http://localhost:${port}/index.html`,
    reuseExistingServer: false,
  },
});
