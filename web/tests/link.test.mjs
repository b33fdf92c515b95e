// A run's link: its fields after `#`, where no server sees them however
// long the input; the older links with the fields in the query, which
// still open their run; each byte of the input as the link writes it; and
// Copy link, which hands over only a link a browser keeps.
import { expect, test } from '@playwright/test';
import { ended, open, screen } from './console.mjs';
import { asShown, onNode, runOnNode } from './oracle.mjs';

// A link opened in a new load, not as a move within the page.
async function openAfresh(page, link) {
  await page.goto('about:blank');
  await open(page, link);
}

// What a link gives each program, the bytes the console hands over, and
// the link the page then shows.
const links = [
  { link: '#program=quadroot&input=1%2C-3%2C2%0A', program: 'quadroot', input: '1,-3,2\n' },
  { link: '?program=quadroot&input=1%2C-3%2C2%0A', program: 'quadroot', input: '1,-3,2\n' },
  // A plus is a blank; %2B is a plus, which lowerchar writes back.
  { link: '#program=lowerchar&input=%2B%0A', program: 'lowerchar', input: '+\n' },
  { link: '#program=lowerchar&input=+%0A', program: 'lowerchar', input: ' \n', shows: '#program=lowerchar&input=+%0A' },
  { link: '?program=lowerchar&input=%2B%0A', program: 'lowerchar', input: '+\n', shows: '#program=lowerchar&input=%2B%0A' },
  // A byte beyond ASCII is one byte of code page 437: %82 is é.
  { link: '#program=lowerchar&input=%82%0A', program: 'lowerchar', input: '\x82\n' },
  { link: '#program=sortthree&input=3%2C1%2C2%0A&explain=1', program: 'sortthree', input: '3,1,2\n' },
  { link: '?program=ifnest&explain=1', program: 'ifnest', input: '', shows: '#program=ifnest&explain=1' },
];

test('a link runs its program on its input, from its fragment or, for an older link, its query', async ({ page, baseURL }) => {
  for (const c of links) {
    await openAfresh(page, c.link);
    await ended(page);
    // The console shows the line as typed, then what the program wrote.
    const typed = c.input.replace(/\n/g, '\r\n');
    await expect.poll(() => screen(page), { message: c.link }).toBe(asShown(typed + runOnNode(c.program, typed).written));
    const shows = `${baseURL}index.html${(c.shows ?? c.link).replace(/^\?/, '#')}`;
    await expect(page.locator('#link'), c.link).toHaveValue(shows);
    expect(page.url(), c.link).toBe(shows);
    if (c.link.includes('explain=1')) await expect(page.locator('#explain')).toHaveAttribute('data-program', c.program);
  }
});

test('a link of a line of 20 000 characters asks the server for nothing but the page', async ({ page }) => {
  const line = `${' '.repeat(19_996)}1996`;
  const sent = [];
  page.on('request', (request) => sent.push(request.url()));
  await open(page, `#program=leapyear&input=${line.replace(/ /g, '+')}%0A`);
  await ended(page);
  await expect.poll(() => screen(page)).toMatch(new RegExp(`1996\n${onNode('leapyear', `${line}\r\n`).shown}$`));
  expect(Math.max(...sent.map((url) => url.length))).toBeLessThan(200);
});

test('another run\'s link opened in the same tab runs it', async ({ page, baseURL }) => {
  await open(page, '#program=ifnest');
  await ended(page);
  await page.goto(`${baseURL}index.html#program=leapyear&input=2000%0A`);
  await ended(page);
  await expect.poll(() => screen(page)).toBe(`2000\n${onNode('leapyear', '2000\r\n').shown}`);
});

test('Copy link copies only a link a browser keeps, and says why it does not', async ({ page, context, baseURL }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: baseURL });
  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  const cases = [
    { link: '#program=stepfunc&input=13%0A', copied: `${baseURL}index.html#program=stepfunc&input=13%0A`, says: 'The link of this run is copied.' },
    { link: '#program=QuadRoot', copied: 'before', says: 'No run has a link yet: choose a program to run first.' },
  ];
  for (const c of cases) {
    await openAfresh(page, c.link);
    await page.evaluate(() => navigator.clipboard.writeText('before'));
    await expect(page.locator('body')).toHaveAttribute('data-phase', /ended|refused/);
    await page.locator('#copy').click();
    await expect(page.locator('#status'), c.link).toHaveText(c.says);
    expect(await clipboard(), c.link).toBe(c.copied);
  }

  // A line of 5 MiB, pasted: its link is longer than any browser keeps.
  await openAfresh(page, '#program=leapyear');
  await expect(page.locator('body')).toHaveAttribute('data-phase', 'reading');
  await page.evaluate(() => navigator.clipboard.writeText('before'));
  await page.locator('#console .xterm-helper-textarea').evaluate((area) => {
    const data = new DataTransfer();
    data.setData('text/plain', `${' '.repeat(5 << 20)}1996\r\n`);
    area.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await ended(page);
  await page.waitForFunction(() => document.getElementById('link').value.endsWith('1996%0A'));
  await page.locator('#copy').click();
  await expect(page.locator('#status')).toHaveText(/^This run's link would be 5,242,9\d\d characters long, more than a browser keeps \(1,048,576\), so it was not copied: paste the input into the console instead\.$/);
  expect(await clipboard()).toBe('before');
});
