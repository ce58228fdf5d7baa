// How long the page takes to be ready, and how much of that is making the
// source editor: each page opened LOADS times in headless Chromium, each time
// in a browser context that has kept nothing, the pages taking turns so that
// the machine's load falls on all alike. With the web stage built:
//   cp bench/page_load.mjs build-web/node/ && node build-web/node/page_load.mjs 1000 build-web/web/brindlemark.html [another.html]
import { execFileSync } from 'node:child_process';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [loads_text, ...pages] = process.argv.slice(2);
const loads = Number(loads_text);
if (!(loads > 0) || pages.length === 0) {
  console.error('usage: page_load.mjs LOADS PAGE.html...');
  process.exit(2);
}
const browser_path = process.env.CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--allow-file-access-from-files'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: browser_path, headless: true, args });

const figures = pages.map(() => ({ ready: [], editor: [] }));
for (let i = 0; i < loads; ++i) {
  for (const [n, page_file] of pages.entries()) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(pathToFileURL(resolve(page_file)).href);
    await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
    const { ready, editor } = await page.evaluate(() => window.brindlemarkTimings);
    figures[n].ready.push(ready);
    if (editor !== undefined) figures[n].editor.push(editor);
    await context.close();
  }
}
await browser.close();

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const summary = (values) => values.length
  ? `median ${quantile(values, 0.5).toFixed(0)} ms, 95th percentile ${quantile(values, 0.95).toFixed(0)} ms, worst ${
    quantile(values, 1).toFixed(0)} ms` : 'not measured';
for (const [n, page_file] of pages.entries()) {
  console.log(`${page_file}: ${loads} loads`);
  console.log(`  ready after navigation started: ${summary(figures[n].ready)}`);
  console.log(`  making the editor: ${summary(figures[n].editor)}`);
}
