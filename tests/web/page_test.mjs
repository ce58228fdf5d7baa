// The page in headless Chromium, opened from a local file, used as a person
// uses it: typing in the editor, clicking the keyboard picture and the
// buttons, pressing keys, opening and saving files, sharing a link,
// reloading. Keeps screenshots at 1280×800 and 390×844 and prints how long
// the page takes to be ready and to answer a keystroke.
// With the native program's path as well, the page's model is compared with
// it on every function core (WebAssembly's long double is not the native one).
//   node page_test.mjs PAGE.html SCREENSHOT_FOLDER DATA_FOLDER [BRINDLEMARK]
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [page_path, shots, data, native] = process.argv.slice(2);
mkdirSync(shots, { recursive: true });
const page_url = pathToFileURL(page_path).href;
const browser_path = process.env.CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
const scratch = mkdtempSync(join(tmpdir(), 'brindlemark-page-'));
const failures = [];
function check(name, ok, detail = '') {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${name}${ok ? '' : ` ${detail}`}`);
  if (!ok) failures.push(name);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--allow-file-access-from-files'];
// Chromium will not start as root with its sandbox; users are not root.
if (process.getuid?.() === 0) args.push('--no-sandbox');
// A profile of its own, so that nothing kept by an earlier run is read back.
const browser = await puppeteer.launch({ executablePath: browser_path, headless: true, args,
                                         userDataDir: join(scratch, 'profile') });
const requests = [];
const errors = [];

async function open_page(url = page_url, viewport = { width: 1280, height: 800 }, context = browser) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  return page;
}

// What the user sees.
const shown = (page) => page.$eval('#indicator', (e) => e.dataset.positions.trim().replace(/ +/g, ' '));
// The source editor's text, read and replaced as a paste would.
const source_of = (page) => page.$eval('#editor', (e) => SourceEditor.find(e).text());
const set_source = (page, text) => page.$eval('#editor', (e, t) => SourceEditor.find(e).edit(t), text);
const GUTTER = '#editor .source-lines';
const register = (page, name) => page.$eval(`#state [data-name="${name}"] output`, (e) => e.textContent);
const value_of = (text) => {
  // "5.0000002-01" as a number: the mantissa, then the exponent's sign and digits.
  const match = /^(-?[0-9.]+)\s*(-?)\s*([0-9]{2})?$/.exec(text);
  return match ? Number(match[1]) * 10 ** ((match[2] ? -1 : 1) * Number(match[3] || 0)) : NaN;
};

// Each place of the indicator read back from its lit segments.
const GLYPHS = { abcdef: '0', bc: '1', abdeg: '2', abcdg: '3', bcfg: '4', acdfg: '5', acdefg: '6', abc: '7',
                 abcdefg: '8', abcdfg: '9', g: '-', def: 'L', adef: 'C', aef: 'Г', adefg: 'E', '': ' ' };
const lit_places = (page) => page.$$eval('#indicator .place', (places) => places.map((place) => {
  const on = [...place.querySelectorAll('polygon.on')].map((p) => p.dataset.segment).sort().join('');
  return { on, point: !!place.querySelector('circle.on') };
}));
async function indicator_reads(page) {
  return (await lit_places(page)).map(({ on, point }) => (GLYPHS[on] ?? '?') + (point ? '.' : '')).join('');
}

async function click_keys(page, keys) {
  for (const key of keys) await page.click(`#keyboard button[data-key="${key}"]`);
}

// Selects everything in the editor and types the text over it, as a user would.
async function type_source(page, text) {
  await page.click('#source');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.type('#source', text);
  await page.waitForFunction((t) => SourceEditor.find(document.getElementById('editor')).text() === t, { timeout: 5000 }, text)
    .catch(async () => { throw new Error(`typed ${JSON.stringify(text)}, the editor holds ${JSON.stringify(await source_of(page))}`); });
  await settle(page);
}

// Waits until the page has compiled what is typed and any run has ended.
async function settle(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.waitForFunction(() => document.body.dataset.running !== 'true', { timeout: 10000 });
}

async function checks_done(page) {
  await page.waitForFunction(() => document.body.dataset.checks === 'done', { timeout: 10000 });
}

async function power_cycle(page) {
  await page.click('#power');
  await page.click('#power');
}

try {
  const page = await open_page();
  const { ready: ready_ms, editor: editor_ms } = await page.evaluate(() => window.brindlemarkTimings);
  console.log(`page ready ${ready_ms.toFixed(0)} ms after navigation started, ${editor_ms.toFixed(0)} ms of it making the editor`);
  // The factorial example the page opens with, run as its first comment says, its checks done.
  await click_keys(page, ['5', 'RTN', 'RS']);
  await settle(page);
  await checks_done(page);
  check('the page opens with the factorial example: 5 В/О С/П shows 120, its checks pass',
        (await shown(page)) === '120.' && (await page.$$eval(`${GUTTER} .check.passed`, (m) => m.length)) === 3);
  await page.screenshot({ path: `${shots}/desktop-1280x800.png` });

  // A typed program: its listing, its step count, and the indicator as lit.
  await type_source(page, '1 ENTER 3 / STOP');
  const rows = await page.$$eval('#listing tbody tr', (trs) => trs.map((tr) => tr.innerText.replace(/\s+/g, ' ').trim()));
  check('listing of the typed program', rows.length === 5 && rows[3] === '003 13 ÷',
        JSON.stringify(rows));
  check('step count', (await page.$eval('#step-count', (e) => e.textContent)) === '5 steps');
  await page.click('#run');
  await settle(page);
  check('the typed program runs to 1/3', (await shown(page)) === '3.3333333-01', await shown(page));
  const lit = await indicator_reads(page);
  check('the indicator lights twelve places: sign, eight digits with the point in its place, exponent',
        lit === ' 3.3333333-01', JSON.stringify(lit));

  // The error word and the digits past 9, glyph by glyph as the calculator lights them.
  for (const [keys, expected, what] of [
    [['0', 'F', '/'], ' EГГ0Г      ', 'ЕГГОГ after 1/0'],
    [['8', '.', '0', '1', '2', '3', '4', 'K', 'CX'], ' 8. EГCL     ', 'К ИНВ of 8.01234'],
    [['2', '.', '5', 'K', 'CX'], ' 8.-         ', 'К ИНВ of 2.5'],
  ]) {
    await power_cycle(page);
    await click_keys(page, keys);
    const reading = await indicator_reads(page);
    check(`the indicator lights ${what}`, reading === expected, JSON.stringify(reading));
  }

  // An error, marked at its line.
  await type_source(page, 'SIN\nCOS\nFOO\n');
  const marked = await page.$eval(`${GUTTER} span.error`, (s) => s.dataset.line);
  const message = await page.$eval('#error', (e) => e.textContent);
  check('error marked at its line', marked === '3' && message === 'line 3: unknown instruction FOO', `${marked} ${message}`);

  // The editor: words coloured as the instruction table groups them, what is wrong underlined where it is.
  const underlined = (kind) => page.$$eval(`#editor .cm-lintRange-${kind}`, (s) => s.map((e) => e.textContent).join('|'));
  check('the unknown word is underlined as the error', (await underlined('error')) === 'FOO', await underlined('error'));
  await type_source(page, '; colours\n#reg 5 rate\nloop:\n   @rate SIN $12\n   GOTO loop\n5 ENTER 0 /\nSTOP\n');
  const colours = new Map(await page.$$eval('#editor .cm-line span', (s) => s.map((e) => [e.textContent, e.className])));
  for (const [word, colour] of [['; colours', 'tok-comment'], ['#reg', 'tok-meta'], ['loop:', 'tok-labelName'],
                                ['SIN', 'tok-keyword'], ['GOTO', 'tok-controlKeyword'], ['$12', 'tok-number'],
                                ['rate', 'tok-variableName'], ['STOP', 'tok-keyword']])
    check(`the editor colours ${word} as ${colour}`, colours.get(word) === colour, String(colours.get(word)));
  // The steps after the endless loop are unreachable from their first word on; the division by 0 is at its "/".
  check('findings are underlined at their words', (await underlined('warning')) === '5|/' && (await underlined('error')) === '',
        `${await underlined('warning')} ${await underlined('error')}`);

  // Hover: the steps a word makes, with their codes and keys; a register name's register.
  for (const [word, expected] of [['SIN', ['SIN', '1C', 'sin']], ['rate', ['register 5', 'ИП 5']], ['$12', ['1 2']]]) {
    const box = await page.$$eval('#editor .cm-line span', (s, w) => {
      const r = s.find((e) => e.textContent === w).getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }, word);
    await page.mouse.move(box.x, box.y);
    const hover = await page.waitForSelector('.cm-tooltip-hover .source-hover', { timeout: 5000 })
      .then((e) => e.evaluate((d) => d.textContent)).catch(() => '');
    check(`hover over ${word} shows ${expected.join(', ')}`, expected.every((e) => hover.includes(e)), JSON.stringify(hover));
    await page.mouse.move(1, 1);
    await page.waitForFunction(() => !document.querySelector('.cm-tooltip-hover'), { timeout: 5000 });
  }

  // Completion of words, labels and register names, taken with Tab.
  for (const [typed, offered, taken] of [['SI', 'SIN', 'SIN'], ['GOTO lo', 'loop', 'GOTO loop'], ['@ra', 'rate', '@rate']]) {
    const base = '#reg 5 rate\nloop:\n';
    await type_source(page, base);
    await page.type('#source', typed);
    const options = await page.waitForSelector('.cm-tooltip-autocomplete li', { timeout: 5000 })
      .then(() => page.$$eval('.cm-tooltip-autocomplete li .cm-completionLabel', (l) => l.map((e) => e.textContent)))
      .catch(() => []);
    await page.keyboard.press('Tab');
    const text = await source_of(page);
    check(`completion after ${typed} offers ${offered} and Tab takes it`, options[0] === offered && text === base + taken,
          `${JSON.stringify(options.slice(0, 5))} ${JSON.stringify(text)}`);
  }

  // Keys typed in the editor are text, not the calculator's keys.
  await type_source(page, 'STOP\n');
  await click_keys(page, ['CX', '1', '2']);
  await page.type('#source', '; 345');
  await settle(page);
  check('digits typed in the editor do not key the calculator',
        (await shown(page)) === '12.' && (await source_of(page)).endsWith('; 345'),
        `${await shown(page)} ${JSON.stringify(await source_of(page))}`);

  // What the program probably does wrong: the same findings in the same words as compile prints them.
  if (native) {
    const faces = join(data, 'analysis', 'faces');
    for (const name of readdirSync(faces)) {
      const file = join(faces, name);
      await set_source(page, readFileSync(file, 'latin1'));
      await settle(page);
      const shown = (await page.$$eval('#findings li', (items) => items.map((i) => i.textContent))).sort();
      const printed = spawnSync(native, ['compile', file, '-o', '-'], { encoding: 'latin1' }).stderr;
      const expected = printed.split('\n').filter((l) => / (warning|note): /.test(l))
        .map((l) => l.slice(file.length + 1)).sort();
      check(`the page shows the findings compile prints for ${name}`,
            expected.length > 0 && JSON.stringify(shown) === JSON.stringify(expected),
            `${JSON.stringify(shown)} vs ${JSON.stringify(expected)}`);
    }
  }

  // Keys of the keyboard picture, F and K functions among them, on a fresh calculator each.
  const keyed = [
    [['2', 'F', '*'], '4.', 'F x²'],
    [['9', 'F', '-'], '3.', 'F √'],
    [['2', 'ENTER', '1', '0', 'F', 'XY'], '100.', 'F xʸ: X to the power Y'],
    [['2', 'F', '0'], '100.', 'F 10ˣ'],
    [['3', 'F', '1'], '20.085535', 'F eˣ, as the calculator shows it'],
    [['3', '.', '7', 'K', '7'], '3.', 'K [x]'],
    [['3', '.', '7', 'K', '8'], '7. -01', 'K {x}'],
    [['5', 'CHS', 'K', '4'], '5.', 'K |x|'],
    [['3', 'ENTER', '8', 'K', '9'], '8.', 'K max'],
    [['1', 'K', 'CX'], '8.', 'K ИНВ, as the calculator shows it'],
    [['7', 'STO', '.', 'CX', 'RCL', '.'], '7.', 'x→П and П→x with register a'],
    [['9', 'STO', '9', '8', 'STO', '5', 'K', 'RCL', '5'], '9.', 'К П→x 5: R5 counts up to 9 and names R9'],
    [['1', 'EE', '5', 'CHS'], '1. -05', 'ВП and /-/ in the exponent'],
    [['2', 'ENTER', '3', 'F', 'CX', '+'], '5.', 'F CF cancels F'],
  ];
  for (const [keys, expected, what] of keyed) {
    await power_cycle(page);
    await click_keys(page, keys);
    check(`keyboard picture: ${what}`, (await shown(page)) === expected, `${keys.join(' ')} -> ${await shown(page)}`);
  }
  await power_cycle(page);
  await click_keys(page, ['F']);
  const f_lit = await page.$eval('#keyboard button[data-key="F"]', (b) => b.classList.contains('lit'));
  await click_keys(page, ['7']);
  const f_after = await page.$eval('#keyboard button[data-key="F"]', (b) => b.classList.contains('lit'));
  await click_keys(page, ['K']);
  const k_lit = await page.$eval('#keyboard button[data-key="K"]', (b) => b.classList.contains('lit'));
  await click_keys(page, ['CX']);
  check('a pressed prefix lights up until the next key', f_lit && !f_after && k_lit &&
        !(await page.$eval('#keyboard button[data-key="K"]', (b) => b.classList.contains('lit'))));
  await power_cycle(page);
  await click_keys(page, ['GOTO', '1']);
  const waiting = await page.$eval('#keyboard-hint', (e) => e.textContent);
  await click_keys(page, ['2', 'GOSUB']);
  check('БП 1 2 then ПП runs step 12', waiting === 'БП 1_' && (await page.$eval('#next-step', (e) => e.textContent))
        .startsWith('next: step 13'), waiting);
  check('В↑ after x→П names Re', (await power_cycle(page), await click_keys(page, ['4', 'STO', 'ENTER']),
                                                 await register(page, 'Re')) === '4.');

  // The physical keyboard, when the editor does not have it.
  const typed = [
    [['2', 'f', '*'], '4.'],
    [['6', 'Enter', '7', '+'], '13.'],
    [['5', 'm', 'b', 'Backspace', 'l', 'b'], '5.'],
    [['1', 'e', '3', 'n'], '1. -03'],
  ];
  for (const [keys, expected] of typed) {
    await power_cycle(page);
    await page.click('#indicator');
    for (const key of keys) await page.keyboard.press(key);
    check(`physical keys ${keys.join(' ')}`, (await shown(page)) === expected, await shown(page));
  }

  await power_cycle(page);
  await click_keys(page, ['6']);
  await page.keyboard.press('Enter');
  await click_keys(page, ['7', '+']);
  check('Enter after a clicked key and the power switch is В↑', (await shown(page)) === '13.', await shown(page));
  await page.click('#angle input[value="1"]');
  await page.keyboard.press('9');
  check('digits after the angle switch go to the calculator', (await shown(page)) === '9.', await shown(page));
  await page.click('#angle input[value="0"]');

  // The angle switch: sin 30 in each position.
  for (const [position, expected] of [['0', Math.sin(30)], ['1', 0.5], ['2', Math.sin(30 * Math.PI / 200)]]) {
    await page.click(`#angle input[value="${position}"]`);
    await power_cycle(page);
    await click_keys(page, ['3', '0', 'F', '7']);
    const got = value_of(await shown(page));
    check(`angle switch at ${position}: sin 30`, Math.abs(got - expected) < 1e-6, `${await shown(page)}`);
  }
  await page.click('#angle input[value="0"]');

  // x^y and an indirect instruction in a program; Run is В/О С/П, so twice gives the same.
  await type_source(page, '3 STO 9\n8 STO 5\n2 ENTER 1 0 X^Y\nRCL (5)\n+\nSTOP\n');
  await page.click('#run');
  await settle(page);
  const first_run = await shown(page);
  await page.click('#run');
  await settle(page);
  check('x^y and RCL (5) run to 103', first_run === '103.', first_run);
  check('Run twice in a row gives the same', (await shown(page)) === first_run, await shown(page));
  check('R5 counted up by the indirect recall', (await register(page, 'R5')) === '00000009.', await register(page, 'R5'));

  // Editing the program resets the machine.
  await page.type('#source', '1\n');
  await settle(page);
  check('an edited program starts on a fresh calculator',
        (await register(page, 'R9')) === '0.' && (await shown(page)) === '0.' &&
        (await page.$eval('#next-step', (e) => e.textContent)).startsWith('next: step 00'),
        `${await register(page, 'R9')} ${await shown(page)}`);

  // The factorial example: В/О С/П from 00 each time, R/S from where it stopped.
  await page.select('#examples', 'factorial');
  await settle(page);
  const runs = [];
  for (const x of ['5', '4']) {
    await click_keys(page, [x]);
    await page.click('#run');
    await settle(page);
    runs.push(await shown(page));
  }
  check('Run from 00 after each number: 120, then 24', runs.join(' ') === '120. 24.', runs.join(' '));
  await click_keys(page, ['3', 'RTN', 'RS']);
  await settle(page);
  check('В/О С/П on the keyboard picture runs it too', (await shown(page)) === '6.', await shown(page));

  // Single steps: the step about to run and its source line.
  await click_keys(page, ['3', 'RTN']);
  const stepped = [];
  for (let i = 0; i < 3; ++i) {
    await page.click('#single-step');
    stepped.push({
      next: await page.$eval('#next-step', (e) => e.textContent),
      row: await page.$eval('#listing tr.current', (tr) => tr.dataset.step),
      line: await page.$eval(`${GUTTER} span.current`, (s) => s.dataset.line),
      x: await register(page, 'X'),
    });
  }
  check('single steps show the step about to run, its row and its line',
        stepped[0].next === 'next: step 01, code 01, 1, line 7' && stepped[0].row === '1' && stepped[0].line === '7' &&
        stepped[1].row === '2' && stepped[1].line === '9' && stepped[1].x === '1.' &&
        stepped[2].next.startsWith('next: step 03, code 12, ×, line 9') && stepped[2].x === '3.',
        JSON.stringify(stepped));
  await click_keys(page, ['GOSUB']);
  check('ПП on the keyboard picture is a single step too', (await register(page, 'X')) === '3.' &&
        (await page.$eval('#listing tr.current', (tr) => tr.dataset.step)) === '4');
  await page.click('#listing tr[data-step="1"]');
  await page.click('#single-step');
  check('a listing row clicked is БП to its step', (await register(page, 'X')) === '1.' &&
        (await page.$eval('#listing tr.current', (tr) => tr.dataset.step)) === '2', await register(page, 'X'));
  await page.screenshot({ path: `${shots}/single-step.png` });

  // A program that never stops: each way of stopping it works at once, and the page answers after.
  await type_source(page, 'loop:\n1 +\nGOTO loop\n');
  for (const [how, stop] of [
    ['Stop', () => page.click('#stop')],
    ['С/П', () => click_keys(page, ['RS'])],
    ['Escape', async () => { await page.click('#indicator'); await page.keyboard.press('Escape'); }],
  ]) {
    await page.click('#run');
    await sleep(300);
    const running = await page.evaluate(() => document.body.dataset.running);
    const asked = Date.now();
    await stop();
    await page.waitForFunction(() => document.body.dataset.running !== 'true', { timeout: 5000 });
    const waited = Date.now() - asked;
    check(`${how} stops a program that never stops within a second`, running === 'true' && waited < 1000,
          `${running} ${waited} ms`);
  }
  await click_keys(page, ['CX', '5']);
  check('the page answers after the stop', (await shown(page)) === '5.', await shown(page));

  // Each speed: a paced program is still running after the click, and each ends with the result of a fast one.
  // The loop runs as often as makes some seconds at each pace, so a busy machine still sees it running.
  for (const [speed, label, rounds] of [['fast', 'As fast as possible', 4],
                                        ['pace', "Calculator's pace: each step its own time", 2],
                                        ['pace10', "×10: ten times the calculator's pace", 20],
                                        ['pace100', "×100: a hundred times the calculator's pace", 200]]) {
    await page.select('#speed', 'fast');
    await type_source(page, `0 STO 1 $${rounds} STO 0\nloop:\n1 RCL 1 + STO 1\nL0 loop\nRCL 1\nSTOP\n`);
    await page.select('#speed', speed);
    await page.click('#run');
    const pacing = await page.evaluate(() => document.body.dataset.running);
    await page.waitForFunction(() => document.body.dataset.running !== 'true', { timeout: 30000 });
    const chosen = await page.$eval('#speed', (e) => e.selectedOptions[0].textContent);
    check(`speed ${speed}: "${label}", the run ends with the result of a fast one`,
          (speed === 'fast' || pacing === 'true') && chosen === label && (await shown(page)) === `${rounds}.`,
          `${pacing} ${chosen} ${await shown(page)}`);
  }
  await page.select('#speed', 'fast');
  await type_source(page, '4 2 STOP\n');

  // Latin labels on the keys and in the listing, and back.
  await page.click('input[name="labels"][value="latin"]');
  const latin = await page.evaluate(() => ({
    enter: document.querySelector('#keyboard button[data-key="ENTER"]').textContent,
    f7: document.querySelector('#keyboard button[data-key="7"]').previousSibling.textContent,
    stop_row: document.querySelector('#listing tr[data-step="2"]').cells[2].textContent,
  }));
  await page.click('input[name="labels"][value="cyrillic"]');
  const cyrillic = await page.$eval('#listing tr[data-step="2"]', (tr) => tr.cells[2].textContent);
  check('Latin labels on the keys and in the listing', latin.enter === 'ENTER' && latin.f7 === 'SININT' &&
        latin.stop_row === 'STOP' && cyrillic === 'С/П', JSON.stringify(latin) + cyrillic);

  // Checks beside their lines, as the source is typed.
  await type_source(page, '; check: 2 RTN R/S => 4\n; check: 3 RTN R/S => 7\nX^2\nSTOP\n');
  await checks_done(page);
  const marks = await page.$$eval(`${GUTTER} .check`, (b) => b.map((m) => `${m.parentNode.dataset.line}:${m.className}`));
  const listed = await page.$$eval('#check-list li', (li) => li.map((l) => l.textContent));
  check('checks pass and fail beside their lines', marks.join(' ') === '1:check passed 2:check failed' &&
        listed.length === 1 && listed[0].startsWith('line 2: failed') && listed[0].includes('expected 7, got 9.'),
        JSON.stringify([marks, listed]));

  // -O: the shorter program is the one listed, loaded and run; what it did is shown.
  await type_source(page, readFileSync(join(data, 'optimiser', 'sign.txt'), 'utf8'));
  await page.click('#optimise');
  await settle(page);
  const optimised = await page.evaluate(() => ({
    steps: document.getElementById('step-count').textContent,
    summary: document.getElementById('optimised-summary').textContent,
    explanation: document.getElementById('optimised-explanation').textContent,
  }));
  const signs = [];
  for (const x of [['5'], ['0'], ['2', 'CHS']]) {
    await click_keys(page, x);
    await page.click('#run');
    await settle(page);
    signs.push(await shown(page));
  }
  await page.click('#optimise');
  await settle(page);
  check('-O lists and runs the shorter program and says what it rewrote',
        optimised.steps === '12 steps' && optimised.summary === '-O: 14 → 12 steps' &&
        optimised.explanation.startsWith('line 2: a test that jumps over a GOTO is inverted') &&
        signs.join(' ') === '1. 0. -1.' && (await page.$eval('#step-count', (e) => e.textContent)) === '14 steps',
        JSON.stringify([optimised, signs]));

  // Where compile -O errs (a check types an address -O may move) the page has no program
  // either: it shows the error as compile prints it, not the unoptimised listing.
  const moved = readFileSync(join(data, 'optimiser', 'fahrenheit.txt'), 'utf8').replace('; entry: 12\n', '');
  await type_source(page, moved);
  await page.click('#optimise');
  await settle(page);
  const refused = await page.evaluate(() => ({
    error: document.getElementById('error').textContent,
    rows: document.querySelectorAll('#listing tr[data-step]').length,
    held: document.getElementById('held-program').textContent,
  }));
  await page.click('#optimise');
  await settle(page);
  check('-O shows its error and no program where compile -O errs',
        refused.error === 'line 8: the check types GOTO 12, an address -O may move: declare it (; entry: 12), ' +
          'which keeps every step where it is' &&
        refused.rows === 0 && refused.held.startsWith('The calculator holds the last program that compiled') &&
        (await page.$eval('#error', (e) => e.textContent)) === '',
        JSON.stringify(refused));

  // The target, as --target chooses it: for the MK-54 its key labels in the listing, register E
  // (R0 there) a finding, the calculator and the checks that model's; a key it lacks an error at its line.
  await page.select('#target', 'mk54');
  await type_source(page, '; check: RTN R/S => 5\n5\nSTO E\nCX\nRCL 0\nSTOP\n');
  await checks_done(page);
  await click_keys(page, ['RTN', 'RS']);
  await settle(page);
  const on_mk54 = await page.evaluate(() => ({
    rows: [...document.querySelectorAll('#listing tbody tr')].map((tr) => tr.innerText.replace(/\s+/g, ' ').trim()),
    findings: [...document.querySelectorAll('#findings li')].map((li) => li.textContent),
  }));
  const mk54_shown = await shown(page);
  const mk54_marks = await page.$$eval(`${GUTTER} .check`, (b) => b.map((m) => m.className));
  await type_source(page, '5\nINT\nSTOP\n');
  const lacking = await page.$eval('#error', (e) => e.textContent);
  await page.select('#target', '');
  await settle(page);
  const back_on_mk61 = await page.$eval('#error', (e) => e.textContent);
  check('the target control: the MK-54\'s labels, register E as R0, its checks; a key it lacks an error',
        on_mk54.rows[1].includes('x→П') && on_mk54.findings.some((f) => f.includes('register E is register 0')) &&
        mk54_shown === '5.' && mk54_marks.join(' ') === 'check passed' &&
        lacking.startsWith('line 2: ') && lacking.includes('is not a key of the MK-54') && back_on_mk61 === '',
        JSON.stringify([on_mk54, mk54_shown, mk54_marks, lacking, back_on_mk61]));

  // Saved files open again as the same program: the C3 file and the hex dump.
  const downloads = join(scratch, 'downloads');
  mkdirSync(downloads);
  const cdp = await page.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await type_source(page, '; circle\n2 ENTER X^2 PI *\nSTOP\n');
  const wanted = { source: 'program.txt', listing: 'program.LST', c3: 'program.C3', hex: 'program.hex' };
  for (const [kind, name] of Object.entries(wanted)) {
    await page.click('#save summary');
    await page.click(`[data-save="${kind}"]`);
    for (let i = 0; i < 50 && !readdirSync(downloads).includes(name); ++i) await sleep(100);
  }
  const saved = readdirSync(downloads).sort();
  check('Save gives the source, the listing, the C3 file and the hex dump', Object.values(wanted).every((f) => saved.includes(f)),
        saved.join(' '));
  if (saved.includes('program.hex'))
    check('the hex dump holds the codes', readFileSync(join(downloads, 'program.hex'), 'utf8').trim() === '02 0E 22 20 12 50');
  if (saved.includes('program.LST'))
    check('the listing has the calculator\'s keys', readFileSync(join(downloads, 'program.LST'), 'utf8').includes('F x²'));

  // Open: by the file picker and by dropping a file on the page; each runs.
  const opened = [
    [join(data, 'listings', 'factorial.pmk'), 'picker', ['5'], '120.'],
    [join(downloads, 'program.C3'), 'picker', [], '12.56637'],
    [join(downloads, 'program.hex'), 'drop', [], '12.56637'],
    [join(data, 'listings', 'table.txt'), 'drop', [], null],
  ];
  for (const [file, how, keys, expected] of opened) {
    await type_source(page, 'STOP');
    if (how === 'picker') {
      const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
      await chooser.accept([file]);
    } else {
      const bytes = [...readFileSync(file)];
      const name = file.split('/').pop();
      await page.evaluate((bytes, name) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(bytes)], name));
        document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
      }, bytes, name);
    }
    await page.waitForFunction(() => SourceEditor.find(document.getElementById('editor')).text() !== 'STOP', { timeout: 5000 });
    await settle(page);
    const compiles = await page.$eval('#error', (e) => e.textContent === '');
    await click_keys(page, keys);
    await page.click('#run');
    await settle(page);
    check(`open ${file.split('/').pop()} by ${how}`, compiles && (expected === null || (await shown(page)) === expected),
          `${await page.$eval('#notice', (e) => e.textContent)} ${await shown(page)}`);
    // The page's Open is import's: the listing's comments and labels, a C3 file's own step count.
    if (native && !file.endsWith('.txt')) {
      const imported = spawnSync(native, ['import', file], { encoding: 'utf8' }).stdout.replace(/\r/g, '');
      check(`open ${file.split('/').pop()} gives the source import writes`,
            (await source_of(page)).replace(/\r/g, '') === imported, `${await source_of(page)} vs ${imported}`);
    }
  }
  await page.evaluate(() => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array([0x43, 0x61, 0x6c, 0x63, 0, 1, 2])], 'broken.c3'));
    document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
  });
  await page.waitForFunction(() => document.getElementById('notice').dataset.kind === 'error', { timeout: 5000 });
  check('a file that holds no program is refused with a message, the source kept',
        (await page.$eval('#notice', (e) => e.textContent)).startsWith('broken.c3:') && (await source_of(page)) !== '');

  // A shared link opened in a new page gives the same program; a damaged one says so.
  await type_source(page, '; shared\n$1.5 ENTER X^2\nSTOP\n');
  await page.click('#share');
  await page.waitForFunction(() => document.getElementById('share-link').value.includes('#source='));
  const link = await page.$eval('#share-link', (e) => e.value);
  const other = await open_page(link);
  check('a shared link opened in a new page gives the same program', (await source_of(other)) === '; shared\n$1.5 ENTER X^2\nSTOP\n');
  check('the link leaves no fragment behind', !(await other.evaluate(() => location.hash)));
  await other.close();
  const damaged = await open_page(`${page_url}#source=not*base64`);
  check('a damaged link is reported and the kept source stays',
        (await damaged.$eval('#notice', (e) => e.textContent)).startsWith("The link's program cannot be read") &&
        (await source_of(damaged)).startsWith('; shared'), await damaged.$eval('#notice', (e) => e.textContent));
  await damaged.close();

  // A reload keeps the source.
  await type_source(page, '; kept over a reload\n7 STOP\n');
  await page.waitForFunction(() => localStorage.getItem('brindlemark.source')?.startsWith('; kept'));
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  check('a reload keeps the source', (await source_of(page)) === '; kept over a reload\n7 STOP\n');
  await type_source(page, 'FOO\n');
  await page.waitForFunction(() => localStorage.getItem('brindlemark.source') === 'FOO\n');
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  await click_keys(page, ['7']);
  check('a kept source that does not compile leaves a working calculator', (await shown(page)) === '7.' &&
        (await page.$eval('#held-program', (e) => e.textContent)) !== '', await shown(page));
  await type_source(page, '; kept over a reload\n7 STOP\n');
  await page.select('#examples', 'circle_area');
  const kept = await page.$$eval('#kept option', (o) => o.map((x) => x.textContent));
  await page.select('#kept', '0');
  check('a source replaced by another is kept to choose again', kept[1].startsWith('kept over a reload') &&
        (await source_of(page)) === '; kept over a reload\n7 STOP\n', JSON.stringify(kept));

  // The whole calculator over a reload: registers, stack, a number half keyed, the angle switch.
  const notice_of = (p) => p.$eval('#notice', (e) => e.textContent);
  const stored = (p, name) => p.evaluate((name) => localStorage.getItem(name), name);
  await type_source(page, '; kept calculator\nSTOP\n');
  await power_cycle(page);
  await page.click('#angle input[value="1"]');
  await click_keys(page, ['7', 'STO', '9', '3', 'ENTER', '1', '.', '5']);
  await page.waitForFunction(() => /^r9 \+ 70000000 0 /m.test(localStorage.getItem('brindlemark.calculator') ?? '') &&
                                   /^angle 1$/m.test(localStorage.getItem('brindlemark.calculator')));
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  const restored = { r9: await register(page, 'R9'), y: await register(page, 'Y'), shown: await shown(page),
                     angle: await page.$eval('#angle input:checked', (e) => e.value) };
  await click_keys(page, ['5']);
  check('a reload keeps the registers, the stack, the number half keyed and the angle switch',
        restored.r9 === '7.' && restored.y === '3.' && restored.shown === '1.5' && restored.angle === '1' &&
        (await shown(page)) === '1.55', JSON.stringify(restored) + (await shown(page)));
  await power_cycle(page);
  await page.waitForFunction(() => localStorage.getItem('brindlemark.calculator') !== null);
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  check('a calculator switched off and on starts afresh after a reload', (await register(page, 'R9')) === '0.');

  // A link and a saved file carry the calculator; a browser that kept nothing opens them as they were.
  await click_keys(page, ['4', '2', 'STO', 'ENTER', '6']);
  await page.click('#share');
  await page.waitForFunction(() => document.getElementById('share-link').value.includes('&state='));
  const state_link = await page.$eval('#share-link', (e) => e.value);
  {
    const context = await browser.createBrowserContext();
    const elsewhere = await open_page(state_link, undefined, context);
    check('a shared link opened in another browser gives the program and the calculator',
          (await source_of(elsewhere)) === '; kept calculator\nSTOP\n' && (await register(elsewhere, 'Re')) === '42.' &&
          (await shown(elsewhere)) === '6.' && (await elsewhere.$eval('#angle input:checked', (e) => e.value)) === '1',
          `${await register(elsewhere, 'Re')} ${await shown(elsewhere)}`);
    await context.close();
  }
  await page.click('#save summary');
  await page.click('[data-save="calculator"]');
  for (let i = 0; i < 50 && !readdirSync(downloads).includes('program.calculator.txt'); ++i) await sleep(100);
  const calculator_file = join(downloads, 'program.calculator.txt');
  const saved_calculator = readFileSync(calculator_file, 'utf8');
  check('the saved calculator holds its state and the source', saved_calculator.startsWith('brindlemark calculator 1\n') &&
        saved_calculator.endsWith('\nsource\n; kept calculator\nSTOP\n'), saved_calculator.slice(0, 80));
  const broken_file = join(scratch, 'broken.calculator.txt');
  writeFileSync(broken_file, saved_calculator.replace(/^re .*$/m, 're + 420000000 1 - 0 0'));
  await type_source(page, '; another\nSTOP\n');
  await power_cycle(page);
  for (const [file, expected_source, expected_re, message] of [
    [broken_file, '; another\nSTOP\n', '0.', 'broken.calculator.txt: line 22: re is not as a calculator holds it; nothing is changed.'],
    [calculator_file, '; kept calculator\nSTOP\n', '42.', 'Opened program.calculator.txt: the program and the calculator as they were saved.'],
  ]) {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
    await chooser.accept([file]);
    await page.waitForFunction((m) => document.getElementById('notice').textContent === m, { timeout: 5000 }, message)
      .catch(() => {});
    check(`open ${file.split('/').pop()}: ${expected_re === '0.' ? 'refused, nothing changed' : 'as it was saved'}`,
          (await notice_of(page)) === message && (await source_of(page)) === expected_source &&
          (await register(page, 'Re')) === expected_re, `${await notice_of(page)} ${await register(page, 'Re')}`);
  }

  // The readable state file (.mks): saved from the page, opened in a browser that kept nothing.
  await page.click('#save summary');
  await page.click('[data-save="mks"]');
  for (let i = 0; i < 50 && !readdirSync(downloads).includes('program.mks'); ++i) await sleep(100);
  const mks_file = join(downloads, 'program.mks');
  const mks = readFileSync(mks_file, 'utf8');
  check('the state file saved holds the model, the angle and the registers',
        mks.startsWith('; brindlemark state\n') && mks.includes('\nmodel: MK-61\n') && mks.includes('\nangle: degrees\n') &&
        /\nRE: \+ 42000000 1\n/.test(mks), mks.slice(0, 200));
  const broken_mks = join(scratch, 'broken.mks');
  writeFileSync(broken_mks, mks.replace('angle: degrees', 'angle: sideways'));
  {
    const context = await browser.createBrowserContext();
    const fresh = await open_page(page_url, undefined, context);
    for (const [file, good] of [[broken_mks, false], [mks_file, true]]) {
      const before = await source_of(fresh);
      const [chooser] = await Promise.all([fresh.waitForFileChooser(), fresh.click('#open')]);
      await chooser.accept([file]);
      await fresh.waitForFunction(() => document.getElementById('notice').textContent !== '', { timeout: 5000 });
      const message = await notice_of(fresh);
      check(`open ${file.split('/').pop()}: ${good ? 'the program and the calculator' : 'refused with its line, nothing changed'}`,
            good ? message.startsWith('Opened program.mks') && (await register(fresh, 'Re')) === '42.' &&
                   (await fresh.$eval('#angle input:checked', (e) => e.value)) === '1' && (await source_of(fresh)) !== before
                 : message.startsWith('broken.mks: line 4') && (await source_of(fresh)) === before,
            `${message} ${await register(fresh, 'Re')}`);
      await fresh.evaluate(() => { document.getElementById('notice').textContent = ''; });
    }
    await context.close();
  }

  // A link carries the target chosen and opens with it; a link without one (as every link was made
  // before links carried it) opens with the source's own or the MK-61, whatever the page had chosen.
  // 5 STO E CX RCL 0 shows 5 on the MK-54, where E is R0, and 0 on the MK-61.
  const e_source = '5\nSTO E\nCX\nRCL 0\nSTOP\n';
  const run_shows = async (p) => { await click_keys(p, ['RTN', 'RS']); await settle(p); return shown(p); };
  {
    await page.select('#target', 'mk54');
    await type_source(page, e_source);
    await click_keys(page, ['7', 'STO', '2']);
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('share-link').value.includes('&target=mk54'));
    const mk54_link = await page.$eval('#share-link', (e) => e.value);
    const context = await browser.createBrowserContext();
    const elsewhere = await open_page(mk54_link, undefined, context);
    const opened = { target: await elsewhere.$eval('#target', (e) => e.value), r2: await register(elsewhere, 'R2'),
                     register_e: (await elsewhere.$('#state [data-name="Re"]')) !== null };
    opened.shown = await run_shows(elsewhere);
    await elsewhere.reload();
    await elsewhere.waitForSelector('body[data-ready="true"]');
    opened.reloaded = await elsewhere.$eval('#target', (e) => e.value);
    // So does the saved calculator.
    rmSync(join(downloads, 'program.calculator.txt'));
    await page.click('#save summary');
    await page.click('[data-save="calculator"]');
    for (let i = 0; i < 50 && !readdirSync(downloads).includes('program.calculator.txt'); ++i) await sleep(100);
    const mk54_file = join(downloads, 'program.calculator.txt');
    const saved_mk54 = readFileSync(mk54_file, 'utf8');
    const [chooser] = await Promise.all([elsewhere.waitForFileChooser(), elsewhere.click('#open')]);
    await elsewhere.select('#target', 'mk61');
    await chooser.accept([mk54_file]);
    await elsewhere.waitForFunction(() => document.getElementById('notice').textContent.startsWith('Opened program.calculator'),
                                    { timeout: 5000 }).catch(() => {});
    const from_file = { target: await elsewhere.$eval('#target', (e) => e.value), r2: await register(elsewhere, 'R2') };
    from_file.shown = await run_shows(elsewhere);
    check('a calculator saved with the MK-54 holds its target and opens with it',
          saved_mk54.includes('\ntarget mk54\nsource\n5\nSTO E\n') && from_file.target === 'mk54' && from_file.r2 === '7.' &&
          from_file.shown === '5.', JSON.stringify(from_file) + saved_mk54.slice(-80));
    check('a link made with the MK-54 opens with the MK-54 and its calculator (no register E), and keeps the target over a reload',
          mk54_link.includes('&target=mk54&state=') && opened.target === 'mk54' && opened.r2 === '7.' && !opened.register_e &&
          opened.shown === '5.' && opened.reloaded === 'mk54', JSON.stringify(opened));
    await context.close();
  }
  {
    const old_links = [
      ['a source without a target line', await page.evaluate((s) => Keeping.shareLink(s, null), e_source), '0.'],
      ['a source naming the MK-54', await page.evaluate((s) => Keeping.shareLink(s, null), '; target: mk54\n' + e_source), '5.'],
    ];
    for (const [what, link, expected] of old_links) {
      await page.select('#target', 'mk54');
      await settle(page);
      await page.evaluate((link) => { location.hash = link.split('#')[1]; }, link);
      await page.waitForFunction(() => !location.hash, { timeout: 5000 }).catch(() => {});
      await settle(page);
      const target = await page.$eval('#target', (e) => e.value);
      const result = await run_shows(page);
      check(`a link without a target, of ${what}, opens as before: the source's own target or the MK-61`,
            !link.includes('&target=') && target === '' && result === expected, `${target} ${result}`);
    }
    const before = await source_of(page);
    const wrong = (await page.evaluate((s) => Keeping.shareLink(s, null), '1 STOP\n')).split('#')[1] + '&target=mk62';
    await page.evaluate((fragment) => { location.hash = fragment; }, wrong);
    await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith("The link's target"),
                               { timeout: 5000 }).catch(() => {});
    check('a link naming no known target is refused and changes nothing',
          (await notice_of(page)) === "The link's target cannot be read: it is none of mk61, mk52, mk54, b3-34." &&
          (await source_of(page)) === before, await notice_of(page));
    await page.evaluate(() => { document.getElementById('notice').textContent = ''; });
  }
  // A state file opens on its own model, whatever the page's target.
  {
    const registers = Array.from({ length: 14 }, (_, r) => `R${'0123456789ABCD'[r]}: + ${r === 2 ? '70000000' : '00000000'} 0`);
    const steps = ['00. 0 5   5', '01. 4 E   x→П e', '02. 0 D   Сx', '03. 6 0   П→x 0', '04. 5 0   С/П'];
    for (let i = steps.length; i < 98; ++i) steps.push(`${String(i).padStart(2, '0')}. 0 0   0`);
    const mk54_mks = join(scratch, 'e.mks');
    writeFileSync(mk54_mks, ['; brindlemark state', 'model: MK-54', 'angle: radians', 'start: 00',
                             ...['X', 'Y', 'Z', 'T', 'X1'].map((name) => `${name}: + 00000000 0`), ...registers,
                             'program:', ...steps, ''].join('\n'));
    await page.select('#target', 'mk61');
    await settle(page);
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
    await chooser.accept([mk54_mks]);
    await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith('Opened e.mks'),
                               { timeout: 5000 }).catch(() => {});
    const opened = { notice: await notice_of(page), target: await page.$eval('#target', (e) => e.value),
                     r2: await register(page, 'R2') };
    opened.shown = await run_shows(page);
    check('a state file of the MK-54 opens on the MK-54 where the page had the MK-61',
          opened.notice.startsWith('Opened e.mks') && opened.target === 'mk54' && opened.r2 === '7.' && opened.shown === '5.',
          JSON.stringify(opened));
    await page.select('#target', '');
    await type_source(page, '; on the MK-61 again\nSTOP\n');
    await sleep(500);  // the calculator kept, as the page keeps it a moment after a change
  }

  // A damaged or hostile link changes nothing and says why.
  const packed_state = (source, state) => page.evaluate((s, t) => Keeping.shareLink(s, t), source, state);
  const good_state = saved_calculator.slice(0, saved_calculator.indexOf('source\n'));
  const hostile_links = [
    ['a state of another format', await packed_state('1 STOP', 'brindlemark calculator 9\n'), 'line 1: not a state'],
    ['a register of nine digits', await packed_state('1 STOP', good_state.replace(/^r3 .*$/m, 'r3 + 999999999 0 - 0 0')),
     'line 11: r3 is not'],
    ['a counter past FF', await packed_state('1 STOP', good_state.replace(/^counter .*$/m, 'counter 4000000000')),
     'line 25: the counter'],
    ['a state that is not base64', `${await packed_state('1 STOP', null)}&state=**`, 'it is not base64url text'],
    ['a state of a megabyte and more', await packed_state('1 STOP', 'x'.repeat(2 << 20)), 'it is larger than'],
  ];
  for (const [what, link, reason] of hostile_links) {
    const before = { source: await source_of(page), re: await register(page, 'Re'), stored: await stored(page, 'brindlemark.calculator') };
    await page.evaluate((link) => { location.hash = link.split('#')[1]; }, link);
    await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith("The link's calculator"),
                               { timeout: 5000 }).catch(() => {});
    const message = await notice_of(page);
    check(`a link with ${what} is refused and changes nothing`, message.startsWith("The link's calculator cannot be read: ") &&
          message.includes(reason) && (await source_of(page)) === before.source && (await register(page, 'Re')) === before.re &&
          (await stored(page, 'brindlemark.calculator')) === before.stored, message);
    await page.evaluate(() => { document.getElementById('notice').textContent = ''; });
  }

  // A stored value of the wrong shape is set aside with a message; the page starts and works.
  // The values are stored from another file of the same origin: the page itself keeps its own as it goes.
  async function store_before_load(context, values) {
    const other = await context.newPage();
    await other.goto(pathToFileURL(join(data, 'listings', 'table.txt')).href);
    await other.evaluate((values) => { for (const [name, value] of Object.entries(values)) localStorage.setItem(name, value); }, values);
    await other.close();
  }
  const bad_values = [
    ['brindlemark.kept', '[{"source":"STOP","title":{"toString":1}}]', '1 of the kept programs cannot be read: set aside under brindlemark.kept.set-aside.'],
    ['brindlemark.kept', '{"source":"STOP"}', 'The kept programs cannot be read: set aside under brindlemark.kept.set-aside.'],
    ['brindlemark.settings', '[1,2', 'The settings cannot be read: set aside under brindlemark.settings.set-aside.'],
    ['brindlemark.calculator', 'brindlemark calculator 1\nprogram zz\n',
     'The stack, registers and counter kept by this browser (line 2: the program is not as a calculator holds it) cannot be read: set aside under brindlemark.calculator.set-aside.'],
  ];
  for (const [name, value, message] of bad_values) {
    const context = await browser.createBrowserContext();
    await store_before_load(context, { [name]: value });
    const fresh = await open_page(page_url, undefined, context);
    await click_keys(fresh, ['7']);
    check(`a stored ${name} of the wrong shape is set aside and the page starts`,
          (await notice_of(fresh)) === message && (await shown(fresh)) === '7.' &&
          (await stored(fresh, `${name}.set-aside`)) === value, await notice_of(fresh));
    await context.close();
  }
  {
    // Of kept programs, the ones of the right shape stay.
    const context = await browser.createBrowserContext();
    await store_before_load(context, { 'brindlemark.kept':
      JSON.stringify([{ title: 'good', source: '; good\n1 STOP\n', time: 1 }, { title: 2, source: 'x', time: 1 }]) });
    const fresh = await open_page(page_url, undefined, context);
    const options = await fresh.$$eval('#kept option', (o) => o.map((x) => x.textContent));
    check('of kept programs the ones that read stay to choose', options.length === 2 && options[1].startsWith('good'),
          JSON.stringify(options));
    await context.close();
  }

  // A full storage: nothing the user has is dropped for want of a copy, and the page says what to do.
  {
    const context = await browser.createBrowserContext();
    const full = await open_page(page_url, undefined, context);
    await type_source(full, '; mine\n2 STOP\n');
    await full.waitForFunction(() => localStorage.getItem('brindlemark.source') === '; mine\n2 STOP\n');
    const link = await full.evaluate(() => Keeping.shareLink('; theirs\n3 STOP\n', null));
    const filled = await full.evaluate(() => {
      let n = 0;
      for (let size = 1 << 20; size >= 1; size >>= 1)
        for (;;) { try { localStorage.setItem(`filler${n}`, 'x'.repeat(size)); ++n; } catch { break; } }
      return n;
    });
    await full.select('#examples', 'circle_area');
    const after_example = { notice: await notice_of(full), source: await source_of(full) };
    await full.evaluate((link) => { location.hash = link.split('#')[1]; }, link);
    await full.waitForFunction(() => document.getElementById('notice').textContent.includes('the other is not opened') &&
                               location.hash !== '', { timeout: 5000 }).catch(() => {});
    const after_link = { notice: await notice_of(full), source: await source_of(full), hash: await full.evaluate(() => location.hash) };
    check('with the storage full the source is not replaced and the quota is said with what to do',
          filled > 0 && after_example.source === '; mine\n2 STOP\n' && after_link.source === '; mine\n2 STOP\n' &&
          after_example.notice.startsWith("The browser's storage for this page is full (its quota)") &&
          after_example.notice.includes('Save the source as a file') && after_link.hash !== '',
          JSON.stringify([after_example, after_link]));
    await full.evaluate(() => { for (const name of Object.keys(localStorage)) if (name.startsWith('filler')) localStorage.removeItem(name); });
    await full.reload();
    await full.waitForSelector('body[data-ready="true"]');
    const kept_now = await full.$$eval('#kept option', (o) => o.map((x) => x.textContent));
    check('with room again the link opens and the source it replaced is kept',
          (await source_of(full)) === '; theirs\n3 STOP\n' && kept_now.some((t) => t.startsWith('mine')), JSON.stringify(kept_now));
    await context.close();
  }

  // Printing gives the listing alone: ten steps a row with the calculator's keys, the registers to set,
  // how to start, on one A4 sheet.
  {
    const printing = await open_page();
    await printing.select('#examples', 'factorial');
    await printing.waitForFunction(() => document.querySelector('#print-sheet h1')?.textContent.startsWith('The factorial'));
    await printing.emulateMediaType('print');
    const sheet = await printing.evaluate(() => {
      const shownElements = [...document.body.children].filter((e) => getComputedStyle(e).display !== 'none').map((e) => e.id);
      const rows = [...document.querySelectorAll('#print-sheet tbody tr')].map((tr) =>
        [...tr.cells].map((cell) => cell.querySelector('b')?.textContent ?? cell.textContent));
      return { shownElements, rows, registers: document.querySelector('#print-sheet .registers').textContent,
               start: document.querySelector('#print-sheet .start').textContent };
    });
    // The pages of a PDF: the count its page tree gives.
    const pdf_pages = async () => {
      const pdf = Buffer.from(await printing.pdf({ format: 'A4', preferCSSPageSize: true })).toString('latin1');
      return Math.max(0, ...[...pdf.matchAll(/\/Count (\d+)/g)].map((m) => Number(m[1])));
    };
    const pages = await pdf_pages();
    check('printing gives the listing alone, ten steps a row with the calculator\'s keys, on one A4 sheet',
          sheet.shownElements.join(' ') === 'print-sheet' && sheet.rows.length === 1 && sheet.rows[0].length === 11 &&
          sheet.rows[0].slice(0, 4).join(' ') === '00 П 0 1 ИП 0' && pages === 1, JSON.stringify([sheet, pages]));
    check('the printed listing says the registers to set and how to start',
          sheet.registers === 'No register needs setting before the start.' &&
          sheet.start === 'To start: В/О С/П. For example: 5 В/О С/П shows 120.', JSON.stringify(sheet));
    await printing.emulateMediaType('screen');
    // A program that reads registers it never stores into: they are named, with their #reg names.
    await type_source(printing, '; rate\n#reg 5 rate\n@rate @(7) *\nSTOP\n');
    await printing.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    const full = await printing.evaluate(() => document.querySelector('#print-sheet .registers').textContent);
    check('the printed listing names the registers a program reads before it sets them',
          full === 'Registers to set: R5 (rate), R7.', full);
    // The calculator's whole memory, 105 steps with the longest labels, still one sheet.
    await set_source(printing, '; the whole memory\n; two lines of what it does\n' +
                     Array.from({ length: 104 }, () => 'ARCSIN').join('\n') + '\nSTOP\n');
    await settle(printing);
    await printing.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    const rows_of_105 = await printing.$$eval('#print-sheet tbody tr', (trs) => trs.length);
    await printing.emulateMediaType('print');
    const pages_105 = await pdf_pages();
    await printing.emulateMediaType('screen');
    check('a program of 105 steps prints on one A4 sheet in eleven rows', rows_of_105 === 11 && pages_105 === 1,
          `${rows_of_105} rows, ${pages_105} pages`);
    await printing.close();
  }

  // The library: programs of our own, each opened with what it does and how to use it, each runs.
  {
    const shelf = await open_page();
    const library = await shelf.$$eval('#examples optgroup[label="Library"] option', (o) => o.map((x) => ({ value: x.value, text: x.textContent })));
    await shelf.select('#examples', 'weekday');
    await settle(shelf);
    const described = await notice_of(shelf);
    await click_keys(shelf, ['2', '0', '2', '7', 'ENTER', '1', 'ENTER', '1', 'RTN', 'RS']);
    await settle(shelf);
    check('the library holds a dozen programs by what they do; one opened says how to use it and runs',
          library.length >= 12 && library.every((p) => p.text && !p.text.startsWith(';')) &&
          described.startsWith('The day of the week of a date') && described.includes('RTN R/S') &&
          (await shown(shelf)) === '5.', JSON.stringify([library.length, described, await shown(shelf)]));
    await shelf.select('#examples', 'guess_number');
    await settle(shelf);
    await click_keys(shelf, ['RTN', 'RS']);
    await settle(shelf);
    await click_keys(shelf, ['4', '2', 'STO', 'CHS']);
    await click_keys(shelf, ['3', '0', 'RS']);
    await settle(shelf);
    check('the guessing game picks with К СЧ and answers a guess', (await shown(shelf)) === '-1.', await shown(shelf));
    const kept_titles = await shelf.$$eval('#kept option', (o) => o.map((x) => x.textContent));
    await shelf.select('#kept', '0');
    check('a kept program is listed by its name and opened with its description',
          kept_titles[1].startsWith('The day of the week of a date') &&
          (await notice_of(shelf)).startsWith('The day of the week of a date'), JSON.stringify(kept_titles));
    await shelf.close();
  }

  // Program mode as the calculator shows it (observed on the simulator): F ПРГ, steps keyed at the
  // counter, ШГ← and ШГ→ moving it, a jump's address as two keys, F АВТ back; the steps keyed become
  // the source (through the decompiler) and the listing, and the source edited is the memory again.
  {
    const keying = await open_page();
    await type_source(keying, '');
    await power_cycle(keying);
    const positions = () => keying.$eval('#indicator', (e) => e.dataset.positions);
    const observed = [
      [['F', 'EE'], '          00'],
      [['STO', '4'], ' 44       01'],
      [['1'], ' 01 44    02'],
      [['F', '7'], ' 1C 01 44 03'],
      [['2'], ' 02 1C 01 04'],
      [['BST'], ' 1C 01 44 03'],
      [['BST'], ' 01 44    02'],
      [['SST'], ' 1C 01 44 03'],
      [['GOTO'], ' 51 1C 01 04'],
      [['1'], ' 51 1C 01 04'],
      [['2'], ' 12 51 1C 05'],
    ];
    const seen = [];
    for (const [keys, expected] of observed) {
      await click_keys(keying, keys);
      seen.push([keys.join(' '), await positions(), expected]);
    }
    const differing = seen.filter(([, got, expected]) => got !== expected);
    check('program mode shows the address and the last codes as the calculator does', differing.length === 0,
          JSON.stringify(differing));
    await click_keys(keying, ['F', 'CHS']);
    await settle(keying);
    const codes = await keying.$$eval('#listing tbody tr', (trs) => trs.map((tr) => tr.cells[1].textContent));
    const keyed_source = await source_of(keying);
    check('F АВТ goes back to the number; the keyed steps are the source and the listing',
          (await shown(keying)) === '0.' && codes.join(' ') === '44 01 1C 51 12' && keyed_source.trim() !== '' &&
          (await keying.$eval('#error', (e) => e.textContent)) === '', JSON.stringify([codes, keyed_source]));
    const kept_before = await keying.$$eval('#kept option', (o) => o.length);
    await type_source(keying, '5 STOP\n');
    await click_keys(keying, ['F', 'EE', 'SST', 'SST']);
    check('the source edited is the memory program mode shows', (await positions()) === ' 50 05    02', await positions());
    const hint = () => keying.$eval('#keyboard-hint', (e) => e.textContent);
    const hints = [await hint()];
    await click_keys(keying, ['GOTO', '1']);
    hints.push(await hint());
    await click_keys(keying, ['0', 'F', 'CHS']);
    hints.push(await hint());
    check('the hint says program mode and the address digits a jump waits for',
          hints.join('|') === 'ПРГ|ПРГ 1_|', JSON.stringify(hints));
    check('the source from before the keyed steps was kept', kept_before >= 2, String(kept_before));
    await keying.close();
  }

  // Program mode on the MK-54 the source names: past its last step 97 the next key goes into step 00
  // (step 98 is step 00 there), and the steps keyed stay a program for the MK-54.
  {
    const keying = await open_page();
    await type_source(keying, '; target: mk54\nSTOP\n');
    await power_cycle(keying);
    await click_keys(keying, ['GOTO', '9', '7', 'F', 'EE', '1', '2', 'F', 'CHS']);
    await settle(keying);
    const codes = await keying.$$eval('#listing tbody tr', (trs) => trs.map((tr) => tr.cells[1].textContent));
    const keyed = { first: codes[0], steps: await keying.$eval('#step-count', (e) => e.textContent),
                    source: (await source_of(keying)).split('\n')[0],
                    register_e: (await keying.$('#state [data-name="Re"]')) !== null };
    check('program mode on the MK-54: the key after step 97 goes into step 00, and the source keeps its target',
          keyed.first === '02' && keyed.steps === '98 steps' && keyed.source === '; target: mk54' &&
          !keyed.register_e, JSON.stringify(keyed));
    await keying.close();
  }

  // A source of a megabyte: a keystroke draws only the lines and rows in view.
  const big = Array.from({ length: 30000 }, (_, i) => (i % 100 ? '; a comment of the length of a line' : 'NOP')).join('\n');
  await set_source(page, big);
  await settle(page);
  await page.click('#source');
  await page.keyboard.press('End');
  const before = await page.evaluate(() => window.brindlemarkTimings.inputs.length);
  const walls = [];
  for (let i = 0; i < 5; ++i) {
    const typed_at = Date.now();
    await page.keyboard.type(' ');
    await settle(page);
    walls.push(Date.now() - typed_at);
  }
  const per_key = await page.evaluate((n) => window.brindlemarkTimings.inputs.slice(n), before);
  const drawn = await page.evaluate(() => ({
    gutter: document.querySelectorAll('#editor .source-lines span').length,
    rows: document.querySelectorAll('#listing tbody tr').length,
    steps: document.getElementById('step-count').textContent,
  }));
  check('a megabyte source draws only what is in view', drawn.gutter < 100 && drawn.rows < 100 &&
        drawn.steps.startsWith('300 steps'), JSON.stringify(drawn));
  console.log(`a keystroke in a ${(big.length / 1e6).toFixed(1)} MB source: ` +
              `${per_key.map((t) => t.toFixed(0)).join(', ')} ms to compile and draw, ` +
              `${walls.join(', ')} ms from the key to the second frame after it`);
  await page.close();

  // A phone: the calculator first, every control on the screen in every tab, keys of at least 44 px.
  const phone_layout = (page) => page.evaluate(() => {
    const box = (e) => e.getBoundingClientRect();
    const keys = [...document.querySelectorAll('#keyboard button')].filter((e) => e.offsetParent !== null).map(box);
    const controls = [...document.querySelectorAll('button, select, summary, textarea, #angle span, .labels-toggle label, .optimise')]
      .filter((e) => e.offsetParent !== null)
      .map((e) => ({ id: e.id || e.dataset.key || e.textContent.trim(), ...box(e).toJSON() }));
    return {
      scroll: document.scrollingElement.scrollWidth,
      small: [...controls.filter((c) => c.height < 44 && c.id !== 'source').map((c) => c.id),
              ...keys.filter((k) => k.width < 44 || k.height < 44).map(() => 'a key')],
      outside: controls.filter((c) => c.right > window.innerWidth + 0.5 || c.left < 0).map((c) => c.id),
      indicator: box(document.getElementById('indicator')).top,
      source_shown: document.getElementById('source-panel').offsetParent !== null,
    };
  });
  for (const viewport of [{ width: 390, height: 844 }, { width: 360, height: 740 }]) {
    // A phone of its own: a browser that has kept nothing.
    const context = await browser.createBrowserContext();
    const phone = await open_page(page_url, { ...viewport, isMobile: true, hasTouch: true }, context);
    const layout = await phone_layout(phone);
    check(`phone ${viewport.width} px: the calculator first`, layout.indicator < 200 && !layout.source_shown,
          JSON.stringify(layout));
    if (viewport.width === 390) {
      await click_keys(phone, ['5', 'RTN', 'RS']);
      await settle(phone);
      await phone.screenshot({ path: `${shots}/phone-390x844.png` });
    }
    for (const tab of ['calculator', 'source', 'listing']) {
      await phone.click(`#tabs button[data-tab="${tab}"]`);
      if (tab === 'source') {
        const editor = await phone.$eval('#source', (e) => e.getBoundingClientRect().width);
        check('the source is a tab away on a phone', editor > 200, String(editor));
        if (viewport.width === 390) await phone.screenshot({ path: `${shots}/phone-source-390x844.png` });
        await phone.click('#import summary');
      }
      const shown_tab = await phone_layout(phone);
      check(`phone ${viewport.width} px, ${tab}: every control on the screen and at least 44 px high`,
            shown_tab.scroll <= viewport.width && shown_tab.small.length === 0 && shown_tab.outside.length === 0,
            JSON.stringify(shown_tab));
    }
    await context.close();
  }

  // A small phone: every key and the run controls on the first screen of the calculator, in either
  // labels, keys of at least 44 px; in the source tab the error shows beside the editor.
  {
    const context = await browser.createBrowserContext();
    const small = await open_page(page_url, { width: 360, height: 640, isMobile: true, hasTouch: true }, context);
    const first_screen = (p) => p.evaluate(() => {
      const controls = [...document.querySelectorAll('#keyboard button, .run-bar button, .run-bar select')];
      return controls.filter((e) => {
        const r = e.getBoundingClientRect();
        return r.top < 0 || r.bottom > window.innerHeight || r.left < 0 || r.right > window.innerWidth ||
          (e.matches('#keyboard button') && (r.width < 44 || r.height < 44));
      }).map((e) => e.id || e.dataset.key);
    });
    for (const labels of ['cyrillic', 'latin']) {
      await small.click(`input[name="labels"][value="${labels}"]`);
      const off = await first_screen(small);
      check(`360×640, ${labels} labels: every key and the run controls on the first screen`, off.length === 0, JSON.stringify(off));
    }
    await small.screenshot({ path: `${shots}/phone-360x640.png` });
    await small.click('#tabs button[data-tab="source"]');
    await type_source(small, '1 +\nFOO\n');
    const error_box = await small.$eval('#error', (e) => ({ text: e.textContent, ...e.getBoundingClientRect().toJSON() }));
    const editor_box = await small.$eval('#editor', (e) => e.getBoundingClientRect().toJSON());
    check('360×640: the error shows beside the editor without scrolling', error_box.text.startsWith('line 2:') &&
          error_box.top >= 0 && error_box.bottom <= 640 && error_box.bottom <= editor_box.top + 1,
          JSON.stringify([error_box, editor_box]));
    await small.screenshot({ path: `${shots}/phone-source-360x640.png` });
    await context.close();
  }

  // Compiling a program of the calculator's size on a keystroke.
  const timing = await open_page();
  await set_source(timing, Array.from({ length: 104 }, () => 'NOP').join('\n'));
  await timing.click('#source');
  await timing.keyboard.press('End');
  const start = await timing.evaluate(() => window.brindlemarkTimings.compiles.length);
  for (let i = 0; i < 20; ++i) { await timing.keyboard.type(i % 2 ? '\n' : ' '); await settle(timing); }
  const times = (await timing.evaluate((n) => window.brindlemarkTimings.compiles.slice(n), start)).sort((a, b) => a - b);
  console.log(`compile of a 104-step program: median ${times[times.length >> 1].toFixed(2)} ms, worst ${times[times.length - 1].toFixed(2)} ms`);
  const page_for_model = timing;

  // The model in the page and the native one, on each function core: the same display.
  if (native) {
    const cores = ['15', '16', '17', '18', '19', '1A', '1B', '1C', '1D', '1E', '21', '22', '23', '24', '26', '2A',
                   '30', '31', '32', '33', '34', '35'];
    const numbers = ['0.5', '2', '3', '7.25', '10', '45', '90', '123.456', '-2.5', '0.0001', '99.999999', '1.5E-5'];
    const cases = [];
    for (const code of cores)
      for (const x of numbers)
        for (const angle of code >= '19' && code <= '1E' ? ['radians', 'degrees', 'grads'] : ['radians'])
          cases.push({ code, x, angle });
    const modelled = await page_for_model.evaluate(async (cases) => {
      const loaded = await BrindlemarkModule();
      const digit = { '.': 0x0A, E: 0x0C };
      return cases.map(({ code, x, angle }) => {
        const calculator = new loaded.Calculator();
        calculator.load(`${code}50`);
        calculator.setAngle({ radians: 0, degrees: 1, grads: 2 }[angle]);
        // 2 В↑ X, X as the keys of the number, then В/О С/П.
        const negative = x.startsWith('-');
        const [mantissa, exponent] = (negative ? x.slice(1) : x).split('E');
        calculator.pressCode(2);
        calculator.pressCode(0x0E);
        for (const c of mantissa) calculator.pressCode(digit[c] ?? Number(c));
        if (negative) calculator.pressCode(0x0B);
        if (exponent !== undefined) {
          calculator.pressCode(0x0C);
          for (const c of exponent.replace('-', '')) calculator.pressCode(Number(c));
          if (exponent.startsWith('-')) calculator.pressCode(0x0B);
        }
        calculator.pressReturn();
        calculator.run(1000);
        const state = calculator.state();
        const shown = state.positions.trim().replace(/ +/g, ' ') + (state.doubt ? ' ~' : '');
        calculator.delete();
        return shown;
      });
    }, cases);
    const differing = cases.filter(({ code, x, angle }, i) => {
      const out = execFileSync(native, ['run', '--angle', angle, '--codes', `${code}50`, '2', 'ENTER', x, 'RTN', 'R/S'])
        .toString().trim();
      return out !== modelled[i] && (cases[i].native = out, cases[i].page = modelled[i]);
    });
    check('the page computes every function core as the native program does', differing.length === 0,
          JSON.stringify(differing.slice(0, 5)));
  }

  await page_for_model.close();
  check('no script error on the page', errors.length === 0, errors.join(' | '));
  check('loads nothing from other sites',
        requests.every((url) => url.startsWith('file:') || url.startsWith('data:') || url.startsWith('blob:')),
        requests.filter((url) => !/^(file|data|blob):/.test(url)).join(' '));
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`page test failed: ${failures.join('; ')}`);
  process.exit(1);
}
console.log('page test: every check holds');
