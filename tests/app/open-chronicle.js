// Opens a chronicle page in Debian's Chromium without a window, as a visitor would, waits until
// the day its address names has played to its end and the player shows `text`, saves a picture of
// the page, and prints what the page lists and what the player shows, as JSON.
//
// Usage: NODE_PATH=build/browser-test/node_modules node open-chronicle.js ADDRESS TEXT PICTURE
// Exit status 1, with the reason on standard error, when the page does not get there in time.
'use strict';
const { chromium } = require('playwright-core');

const [address, text, picture] = process.argv.slice(2);
const PATIENCE_MS = 60000;

(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  try {
    const page = await browser.newPage({ viewport: { width: 1100, height: 1300 } });
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    page.on('requestfailed', (request) => problems.push('could not load ' + request.url()));
    await page.goto(address);
    try {
      await page.waitForFunction(() => document.body.getAttribute('data-played'), null, { timeout: PATIENCE_MS });
      await page.waitForFunction((wanted) => {
        const terminal = document.querySelector('.ap-term');
        return terminal !== null && terminal.textContent.includes(wanted);
      }, text, { timeout: PATIENCE_MS });
    } finally {
      await page.screenshot({ path: picture });
    }
    const rows = await page.$$eval('#days tbody tr', (all) => all.map((row) =>
      Array.from(row.querySelectorAll('td')).slice(0, 5).map((cell) => cell.textContent).join(' | ')));
    const terminal = await page.$eval('.ap-term', (element) =>
      Array.from(element.querySelectorAll('.ap-line')).map((line) => line.textContent.trimEnd()));
    process.stdout.write(JSON.stringify({ rows, terminal, problems }) + '\n');
  } finally {
    await browser.close();
  }
})().catch((error) => {
  process.stderr.write('open-chronicle: ' + String(error) + '\n');
  process.exit(1);
});
