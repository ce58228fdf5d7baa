// The page in headless Chromium, opened from a local file: types a program
// and sees its listing and step count, types an error and sees its line
// marked, runs the factorial example to 120, single-steps and sees X change.
// Keeps a screenshot of each state and prints the load and compile times.
//   node page_test.mjs PAGE.html SCREENSHOT_FOLDER
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [page_path, shots] = process.argv.slice(2);
mkdirSync(shots, { recursive: true });
const browser_path = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
  .toString().trim();
let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) { passed++; console.log(`ok: ${name}`); } else { failed++; console.log(`FAIL: ${name} ${detail}`); }
}

const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--allow-file-access-from-files'];
// Chromium will not start as root with its sandbox; users are not root.
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: browser_path, headless: true, args,
                                         userDataDir: `${shots}/profile` });
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 900 });
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const opened = Date.now();
  await page.goto(pathToFileURL(page_path).href);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  const ready_ms = await page.evaluate(() => window.brindlemarkTimings.ready);
  console.log(`page ready ${ready_ms.toFixed(0)} ms after navigation started (${Date.now() - opened} ms wall)`);
  check('loads nothing from other sites', requests.every((url) => url.startsWith('file:') || url.startsWith('data:')),
        requests.join(' '));
  await page.screenshot({ path: `${shots}/ready.png` });

  // Type a program: its listing and step count.
  await page.evaluate(() => { document.getElementById('source').value = ''; });
  await page.type('#source', '1 ENTER 3 / STOP');
  await page.waitForFunction(() => document.getElementById('step-count').textContent.startsWith('5 steps'));
  const rows = await page.$$eval('#listing tbody tr', (trs) => trs.map((tr) => tr.innerText.replace(/\s+/g, ' ').trim()));
  check('listing of the typed program', rows.length === 5 && rows[3] === '003 13 /', JSON.stringify(rows));
  await page.click('#run');
  await page.waitForFunction(() => document.getElementById('display').textContent === '3.3333333-01');
  check('runs it', true);
  await page.screenshot({ path: `${shots}/typed.png` });

  // An error, marked at its line.
  await page.evaluate(() => { document.getElementById('source').value = ''; });
  await page.type('#source', 'SIN\nCOS\nFOO\n');
  await page.waitForFunction(() => document.getElementById('error').dataset.line === '3');
  const marked = await page.$eval('#gutter span.error', (s) => s.textContent);
  const message = await page.$eval('#error', (e) => e.textContent);
  check('error marked at its line', marked === '3' && message === 'line 3: unknown instruction FOO', `${marked} ${message}`);
  await page.screenshot({ path: `${shots}/error.png` });

  // The factorial example: 5 RTN R/S shows 120.
  await page.select('#examples', 'factorial');
  for (const key of ['5', 'RTN', 'R/S']) await page.click(`#keys button[data-key="${key}"]`);
  await page.waitForFunction(() => document.getElementById('display').textContent === '120.');
  check('factorial of 5 on the display', (await page.$eval('#display', (d) => d.textContent)).includes('120'));
  await page.screenshot({ path: `${shots}/factorial.png` });

  // Single steps: X changes.
  for (const key of ['3', 'RTN']) await page.click(`#keys button[data-key="${key}"]`);
  const x_before = await page.$eval('#state tr:first-child td:last-child', (td) => td.textContent);
  await page.click('#single-step');
  await page.click('#single-step');
  const x_after = await page.$eval('#state tr:first-child td:last-child', (td) => td.textContent);
  const highlighted = await page.$eval('#listing tr.current', (tr) => tr.dataset.step);
  check('single step changes X', x_before === '3.' && x_after === '1.', `${x_before} -> ${x_after}`);
  check('current step highlighted', highlighted === '2', highlighted);
  await page.screenshot({ path: `${shots}/single-step.png` });

  // Compiling a program of the calculator's size on a keystroke.
  const times = await page.evaluate(() => {
    const source = document.getElementById('source');
    source.value = Array.from({ length: 104 }, () => 'NOP').join('\n');
    window.brindlemarkTimings.compiles.length = 0;
    for (let i = 0; i < 20; ++i) {
      source.value += i % 2 ? '' : '';
      source.dispatchEvent(new Event('input'));
    }
    return window.brindlemarkTimings.compiles.slice();
  });
  times.sort((a, b) => a - b);
  console.log(`compile of a 104-step program: median ${times[times.length >> 1].toFixed(2)} ms, worst ${times[times.length - 1].toFixed(2)} ms`);
} finally {
  await browser.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
