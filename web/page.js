// The page over the WebAssembly module: the source compiled as it is typed,
// its checks, its listing, and the calculator with the program loaded.
(function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const REGISTERS = '0123456789abcde';
  // A file larger than this is no program of this calculator, nor its source.
  const OPEN_LIMIT = 8 << 20;
  // The choices of speed: how many times the calculator's pace, 0 as fast as the model goes.
  const SPEEDS = { fast: 0, pace: 1, pace10: 10, pace100: 100 };

  let module = null;
  let program = null;       // the compiled source
  let compiled = null;      // its summary: ok, error, steps, codes, lines
  let calculator = null;
  let loadedCodes = null;   // the codes the calculator was given
  let powered = true;
  let angle = 0;
  let fileName = 'program';
  let indicator, keyboard, runner, editor, listing;
  let settings = {};

  const timings = { ready: 0, editor: 0, compiles: [], inputs: [] };
  window.brindlemarkTimings = timings;

  function notice(text, kind = 'info') {
    const element = $('notice');
    element.textContent = text;
    element.dataset.kind = kind;
  }

  // ---- The source and its program ---------------------------------------

  let compileRequested = false;
  function compileSoon() {
    if (compileRequested) return;
    compileRequested = true;
    requestAnimationFrame(() => { compileRequested = false; compileNow(); });
  }

  // The analysis's findings, one a line in the words compile prints them.
  function showFindings(findings) {
    const list = $('findings');
    list.replaceChildren();
    for (const f of findings || []) {
      const item = document.createElement('li');
      item.className = f.severity;
      item.textContent = `${f.line}:${f.column}: ${f.severity}: ${f.message} [${f.name}]`;
      item.addEventListener('click', () => revealLine(f.line));
      list.append(item);
    }
  }

  function compileNow() {
    const started = performance.now();
    const text = editor.text();
    const target = $('target').value;
    compiled = $('optimise').checked ? program.compileOptimised(text, target) : program.compile(text, target);
    timings.compiles.push(performance.now() - started);
    showOptimised();
    $('error').textContent = compiled.ok ? ''
      : (compiled.errors || [compiled.error]).map((e) => `line ${e.line}: ${e.message}`).join('\n');
    $('error').dataset.line = compiled.ok ? '' : String(compiled.error.line);
    showFindings(compiled.findings);
    $('step-count').textContent = `${compiled.steps} steps` + (compiled.steps > 105 ? ' (more than the calculator’s 105)' : '');
    editor.mark({ errorLine: compiled.ok ? 0 : compiled.error.line });
    editor.showDiagnostics();
    listing.update(compiled.steps);
    // A changed program, or another model, is a fresh calculator, as loading new codes is.
    if (!calculator || (compiled.ok && (compiled.codes !== loadedCodes || compiled.model !== calculator.model())))
      resetMachine();
    else showState();
    $('held-program').textContent = compiled.ok ? ''
      : loadedCodes ? 'The calculator holds the last program that compiled.' : 'The calculator holds no program yet.';
    saveSourceSoon();
    printSheetSoon();
    checkSoon();
    timings.inputs.push(performance.now() - started);
  }

  // What -O did: its summary as compile -O prints it, and a line for each rewrite.
  function showOptimised() {
    const optimised = compiled.optimised;
    $('optimised').hidden = !optimised;
    if (!optimised) return;
    const rewrites = optimised.explanation.trim();
    $('optimised-summary').textContent = `-O: ${optimised.before} → ${optimised.after} steps` +
      (optimised.warnings.length ? ` — ${optimised.warnings.join('; ')}` : '') + (rewrites ? '' : ', nothing to rewrite');
    // The explanation names the source as "source"; the lines are the editor's.
    $('optimised-explanation').textContent = rewrites.replace(/^source:/gm, 'line ');
  }

  // The printed listing follows the program a moment after it changes.
  let printTimer = 0;
  function printSheetSoon() {
    clearTimeout(printTimer);
    printTimer = setTimeout(drawPrintSheet, 300);
  }
  function drawPrintSheet() {
    clearTimeout(printTimer);
    if (!compiled) return;
    const ok = compiled.ok;
    PrintSheet.draw($('print-sheet'), { source: editor.text(), steps: compiled.steps,
                                        rows: ok ? program.rows(0, compiled.steps) : [], inputs: ok ? program.inputs() : [],
                                        error: ok ? '' : `line ${compiled.error.line}: ${compiled.error.message}` });
  }

  let saveTimer = 0;
  function saveSourceSoon() {
    clearTimeout(saveTimer);
    saveTimer = setTimeout(saveSource, 400);
  }
  function saveSource() {
    clearTimeout(saveTimer);
    const failure = Keeping.saveSource(editor.text());
    if (failure) notice(`${failure}: what you typed last is not kept over a reload. ${MAKE_ROOM}`, 'error');
  }
  const MAKE_ROOM = 'Save the source as a file (Save… → Source); to make room, clear the site data of this page in the browser once what you need is saved.';

  // Puts a text in the editor; the one it replaces is kept first. False, with
  // the reason said, when no copy of it could be kept: then it stays.
  function replaceSource(text, name) {
    const old = editor.text();
    if (old !== text) {
      const { list, failure } = Keeping.keep(old);
      if (failure) {
        notice(`${failure}, so the program in the editor cannot be kept before another replaces it: ` +
               `it stays and the other is not opened. ${MAKE_ROOM}`, 'error');
        return false;
      }
      showKept(list);
    }
    editor.setText(text);
    if (name) fileName = name;
    compileNow();
    saveSource();
    return true;
  }

  function showKept(list = Keeping.kept()) {
    const select = $('kept');
    select.length = 1;
    for (const [i, kept] of list.entries()) {
      const option = document.createElement('option');
      option.value = String(i);
      option.textContent = `${kept.title} (${new Date(kept.time).toLocaleString()})`;
      select.appendChild(option);
    }
  }

  // A program opened from the library or Kept says what it does and how to use it.
  function describe(text) {
    const lines = PrintSheet.description(text);
    if (lines.length) notice(lines.join(' '));
  }

  // ---- The checks, in a worker -------------------------------------------

  let checksWorker = null, checksBusy = false, checksId = 0, checksTimer = 0, checksUrl = null;
  const checkStates = new Map();

  function newChecksWorker() {
    if (!checksUrl) {
      const text = [$('brindlemark-module').textContent, ';\n', $('checks-worker').textContent];
      checksUrl = URL.createObjectURL(new Blob(text, { type: 'text/javascript' }));
    }
    const worker = new Worker(checksUrl);
    worker.onmessage = (event) => checkMessage(event.data);
    worker.onerror = () => { $('check-summary').textContent = 'checks cannot run in this browser'; };
    return worker;
  }

  function checkSoon() {
    document.body.dataset.checks = 'running';
    clearTimeout(checksTimer);
    checksTimer = setTimeout(startChecks, 250);
    if (checksBusy) for (const check of checkStates.values()) if (check.state === 'running') check.stale = true;
  }

  function startChecks() {
    // A check still running on the old source ends with its worker.
    if (checksBusy && checksWorker) { checksWorker.terminate(); checksWorker = null; }
    if (!checksWorker) checksWorker = newChecksWorker();
    checksBusy = true;
    checksWorker.postMessage({ id: ++checksId, source: editor.text(), target: $('target').value });
  }

  function checkMessage(message) {
    if (message.id !== checksId) return;
    if (message.type === 'found') {
      checkStates.clear();
      for (const check of message.checks) checkStates.set(check.line, check);
      $('check-summary').hidden = !!message.unavailable;
    } else if (message.type === 'result') {
      checkStates.set(message.line, { ...checkStates.get(message.line), state: message.state, message: message.message });
    } else if (message.type === 'done') {
      checksBusy = false;
      document.body.dataset.checks = 'done';
    }
    showChecks();
  }

  function showChecks() {
    editor.setChecks(checkStates);
    const list = $('check-list');
    list.innerHTML = '';
    const count = { passed: 0, failed: 0, malformed: 0, running: 0, unrun: 0 };
    for (const [line, check] of checkStates) {
      ++count[check.state];
      // A check that holds is marked in the gutter; the list is for what needs a look.
      if (check.state === 'passed') continue;
      const item = document.createElement('li');
      item.className = `check ${check.state}`;
      item.dataset.line = String(line);
      const what = { failed: 'failed', malformed: 'not a check', running: 'running…', unrun: 'not run' }[check.state];
      item.textContent = `line ${line}: ${what}${check.message ? ` — ${check.message}` : ''}`;
      item.addEventListener('click', () => revealLine(line));
      list.appendChild(item);
    }
    const parts = [];
    if (count.passed) parts.push(`${count.passed} passed`);
    if (count.failed) parts.push(`${count.failed} failed`);
    if (count.malformed) parts.push(`${count.malformed} not checks`);
    if (count.running) parts.push(`${count.running} running`);
    if (count.unrun) parts.push(`${count.unrun} not run`);
    $('check-summary').textContent = parts.length ? `checks: ${parts.join(', ')}` : '';
    $('check-summary').dataset.state =
      count.failed || count.malformed ? 'failed' : count.running || count.unrun ? 'running' : 'passed';
  }

  function revealLine(line) {
    const text = editor.text();
    let at = 0;
    for (let n = 1; n < line && at !== -1; ++n) at = text.indexOf('\n', at) + 1 || -1;
    if (at < 0) return;
    const end = text.indexOf('\n', at);
    showTab('source');
    editor.focus();
    editor.select(at, end < 0 ? text.length : end);
  }

  // ---- The calculator ----------------------------------------------------

  function resetMachine() {
    runner.running && runner.finish('reset');
    if (calculator) calculator.delete();
    calculator = new module.Calculator();
    calculator.setModel(compiled ? compiled.model : '');
    // К СЧ: another game each time the page loads a program.
    if (calculator.setSeed) calculator.setSeed(Date.now() % 2147483647);
    calculator.setAngle(angle);
    loadedCodes = compiled && compiled.ok ? compiled.codes : '';
    calculator.load(loadedCodes);
    keyboard.reset();
    $('run-message').textContent = '';
    showState();
  }

  function showState() {
    if (!runner.running) saveStateSoon();
    if (!powered || !calculator) {
      indicator.dark();
      $('doubt').textContent = '';
      $('next-step').textContent = '';
      return;
    }
    const state = calculator.state();
    indicator.show(programMode ? programPositions() : state.positions);
    // The model's digits of a function core may differ from the calculator's: say by how much.
    $('doubt').textContent = state.doubt ? `~ the calculator may show other last digits: within ${state.doubt}` : '';
    showRegisters(state);
    if (state.message) $('run-message').textContent = state.message;
    // At the calculator's pace the step about to run can be followed; a fast run shows none.
    if (runner.running && !runner.pace) return;
    // The step about to run, in the listing and in the source.
    const cell = state.cell;
    const line = compiled && compiled.lines[cell];
    listing.setCurrent(cell);
    editor.mark({ currentLine: line || 0 });
    const row = compiled && cell < compiled.steps ? program.rows(cell, 1)[0] : null;
    const keys = row ? (listing.cyrillic ? row.cyrillic : row.keys).trim() : '';
    $('next-step').textContent = row
      ? `next: step ${String(cell).padStart(2, '0')}, code ${row.code}, ${keys}, line ${row.line}`
      : `next: step ${String(cell).padStart(2, '0')}, code 00 (past the program)`;
  }

  // The calculator is kept as it changes, so that a reload finds it as it was.
  let stateTimer = 0;
  function saveStateSoon() {
    clearTimeout(stateTimer);
    stateTimer = setTimeout(saveState, 300);
  }
  function saveState() {
    clearTimeout(stateTimer);
    // Switched off, it holds nothing: the next start is a fresh one.
    if (!powered || !calculator) { Keeping.forgetState(); return; }
    const failure = Keeping.saveState(calculator.savedState());
    if (failure) notice(`${failure}: the stack and registers are not kept over a reload. ${MAKE_ROOM}`, 'error');
  }

  // Why a state cannot be restored ("" when it can), found on a calculator of its own.
  function stateError(text) {
    const scratch = new module.Calculator();
    const error = scratch.restoreState(text);
    scratch.delete();
    return error;
  }

  // A kept or shared calculator in place of the fresh one; its program memory
  // stays the program of the source. "" when restored, otherwise why not.
  function restoreCalculator(text) {
    const error = calculator.restoreState(text);
    if (error) return error;
    calculator.load(loadedCodes);
    angle = calculator.angle();
    document.querySelector(`input[name="angle"][value="${angle}"]`).checked = true;
    showState();
    return '';
  }

  let shownRegisters = [];
  function showRegisters(state) {
    const values = [...['X', 'Y', 'Z', 'T', 'X1'].map((name) => [name, state.stack[name]]),
                    ...state.registers.map((value, r) => [`R${REGISTERS[r]}`, value])];
    const box = $('state');
    // Built again for another model: the MK-54 has no register E.
    if (box.children.length !== values.length) {
      box.innerHTML = values.map(([name]) => `<div data-name="${name}"><span>${name}</span><output></output></div>`).join('');
      shownRegisters = [];
    }
    values.forEach(([, value], i) => {
      if (shownRegisters[i] === value) return;
      shownRegisters[i] = value;
      box.children[i].lastChild.textContent = value;
    });
  }

  // ---- Program mode: keys enter steps into the calculator's memory ----------

  // Steps followed by an address byte, keyed as two more keys.
  const JUMP_CODES = new Set([0x51, 0x53, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E]);
  let programMode = false;
  let addressDigits = null;     // after a jump keyed: the digits of its address so far
  let keptBeforeKeying = false; // the source from before the keyed steps is under Kept

  function setProgramMode(on) {
    programMode = on;
    keyboard.programMode = on;
    addressDigits = null;
    keptBeforeKeying = false;
    document.body.dataset.mode = on ? 'program' : 'automatic';
    showHint();
    showState();
  }

  // The indicator in program mode: the codes of the three steps before the
  // counter, the latest first, and the counter's address at the right.
  function programPositions() {
    const cell = calculator.cell();
    const glyph = (nibble) => '0123456789-LCГE '[nibble];
    const code = (c) => glyph(c >> 4) + glyph(c & 15);
    const before = [1, 2, 3].map((back) => (cell - back >= 0 ? code(calculator.codeAt(cell - back)) : '  '));
    const address = cell < 100 ? String(cell).padStart(2, '0') : `-${cell - 100}`;
    return ` ${before.join(' ')} ${address}`;
  }

  // What the keyboard waits for; in program mode that it is, and a jump's address digits.
  function showHint() {
    const digits = addressDigits ? addressDigits.map((d) => '0123456789-LCГE'[d]).join('').padEnd(2, '_') : '';
    $('keyboard-hint').textContent = keyboard.hint() || (programMode ? `ПРГ${digits ? ` ${digits}` : ''}` : '');
  }

  function programKey(action) {
    if (action.mode === 'automatic') { setProgramMode(false); return; }
    if (action.mode) return;
    if (action.move) {
      calculator.pressGoto(Math.min(calculator.steps() - 1, Math.max(0, calculator.cell() + action.move)));
      showState();
      return;
    }
    const code = action.code ?? (action.return ? 0x52 : action.runStop ? 0x50 : action.step ? 0x53 : undefined);
    if (code === undefined) return;
    if (addressDigits) {
      // An address digit: 0 to 9, and , /-/ ВП Сx В↑ for A to E.
      if (code > 0x0E) return;
      addressDigits.push(code);
      if (addressDigits.length < 2) { showHint(); return; }
      const [high, low] = addressDigits;
      addressDigits = null;
      keyStep(high * 16 + low);
      return;
    }
    // A jump becomes source with its address.
    if (JUMP_CODES.has(code)) { calculator.keyStep(code); addressDigits = []; showHint(); showState(); return; }
    keyStep(code);
  }

  // A step into the memory, and the source and listing from the memory through the decompiler.
  function keyStep(code) {
    calculator.keyStep(code);
    let codes = calculator.memory();
    while (codes.endsWith('00')) codes = codes.slice(0, -2);
    let text = codes ? module.decompile(codes) : '';
    // A jump to step 00 last: its address byte is one of the zeros cut.
    if (codes && !text && module.decompile(codes + '00')) { codes += '00'; text = module.decompile(codes); }
    // Memory the decompiler cannot read (a jump whose address is a step further on) stays memory alone.
    if (codes && !text) { showState(); return; }
    // The model the source named stays its target, so that the calculator keyed stays the same.
    if (!$('target').value && calculator.model() !== 'mk61') text = `; target: ${calculator.model()}\n${text}`;
    if (!keptBeforeKeying) {
      const { list, failure } = Keeping.keep(editor.text());
      if (failure) {
        notice(`${failure}, so the source cannot be kept before the keyed steps replace it: the steps are in the ` +
               `calculator and the source stays. ${MAKE_ROOM}`, 'error');
        showState();
        return;
      }
      keptBeforeKeying = true;
      showKept(list);
    }
    editor.setText(text);
    // The source follows the memory as it is: the memory stays what was keyed.
    $('optimise').checked = false;
    loadedCodes = codes;
    compileNow();
  }

  function perform(action) {
    if (!powered) return;
    if (programMode && !runner.running) { $('run-message').textContent = ''; programKey(action); return; }
    if (runner.running) {
      // While a program runs the calculator reads only С/П.
      if (action.runStop) runner.stop();
      return;
    }
    $('run-message').textContent = '';
    if (action.code !== undefined) calculator.pressCode(action.code);
    else if (action.return) calculator.pressReturn();
    else if (action.goto !== undefined) calculator.pressGoto(action.goto);
    else if (action.move) calculator.pressGoto((calculator.cell() + action.move + calculator.steps()) % calculator.steps());
    else if (action.step) { singleStep(); return; }
    else if (action.runStop) { startRun(false); return; }
    else if (action.mode === 'program') { setProgramMode(true); return; }
    showState();
  }

  function startRun(fromStart) {
    if (!powered || runner.running || programMode) return;
    if (fromStart) calculator.pressReturn();
    keyboard.reset();
    $('run-message').textContent = '';
    document.body.dataset.running = 'true';
    if (!runner.pace) {
      listing.setCurrent(-1);
      editor.mark({ currentLine: 0 });
      $('next-step').textContent = 'running…';
    }
    runner.start();
  }

  function runEnded(outcome) {
    document.body.dataset.running = '';
    showState();
    if (outcome === 'stopped by you') $('run-message').textContent = `Stopped at step ${String(calculator.cell()).padStart(2, '0')}.`;
    revealCurrent();
  }

  function singleStep() {
    if (!powered || runner.running || programMode) return;
    keyboard.reset();
    calculator.run(1);
    showState();
    revealCurrent();
  }

  function revealCurrent() {
    const cell = calculator.cell();
    if (cell < compiled.steps) listing.reveal(cell);
    const line = compiled.lines[cell];
    if (line) editor.reveal(line);
  }

  function setPower(on) {
    powered = on;
    $('power').setAttribute('aria-checked', String(on));
    document.body.dataset.power = on ? 'on' : 'off';
    // The calculator starts in automatic mode.
    programMode = keyboard.programMode = false;
    addressDigits = null;
    document.body.dataset.mode = 'automatic';
    if (on) resetMachine();
    else {
      if (runner.running) runner.finish('off');
      keyboard.reset();
      showState();
    }
  }

  // ---- Files and links ---------------------------------------------------

  // A saved calculator: its state, a line "target mk54" where a target was chosen, then a line
  // "source" and the source to the end.
  const STATE_FIRST_LINE = 'brindlemark calculator ';
  const SOURCE_PART = 'source\n';
  const TARGET_LINE = /\ntarget ([^\n]*)\n$/;

  function openCalculatorFile(name, text) {
    const at = text.indexOf('\n' + SOURCE_PART);
    let state = at < 0 ? text : text.slice(0, at + 1);
    // Without a target line (as files were saved before) the source's own or the MK-61, as for a link.
    const named = TARGET_LINE.exec(state);
    if (named) state = state.slice(0, named.index + 1);
    const target = named ? named[1] : '';
    const error = at < 0 ? 'it holds no source'
      : !Keeping.TARGETS.includes(target) && target !== '' ? `its target '${target}' is none of ${Keeping.TARGETS.join(', ')}`
      : stateError(state);
    if (error) { notice(`${name}: ${error}; nothing is changed.`, 'error'); return; }
    const chosen = $('target').value;
    $('target').value = target;
    if (!replaceSource(text.slice(at + 1 + SOURCE_PART.length), name.replace(/\.calculator\.txt$|\.[^.]*$/, '') || 'program')) {
      $('target').value = chosen;
      return;
    }
    remember();
    setPower(true);
    restoreCalculator(state);
    notice(`Opened ${name}: the program and the calculator as they were saved.`);
  }

  async function openFile(file) {
    if (file.size > OPEN_LIMIT) { notice(`${file.name}: too large for a program (${file.size} bytes).`, 'error'); return; }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const head = new TextDecoder().decode(bytes.subarray(0, STATE_FIRST_LINE.length));
    if (head === STATE_FIRST_LINE) {
      let text;
      try { text = new TextDecoder('utf-8', { fatal: true }).decode(bytes); } catch { text = null; }
      if (text === null) notice(`${file.name}: it is not text; nothing is changed.`, 'error');
      else openCalculatorFile(file.name, text);
      return;
    }
    const result = module.openFile(bytes, file.name);
    if (!result.ok) { notice(`${file.name}: ${result.message}`, 'error'); return; }
    // A state file's calculator is its own model's.
    const target = $('target').value;
    if (result.kind === 'state') $('target').value = result.target;
    if (!replaceSource(result.source, file.name.replace(/\.[^.]*$/, '') || 'program')) {
      $('target').value = target;
      return;
    }
    if (result.kind === 'state') {
      remember();
      setPower(true);
      const refused = calculator.openStateFile(new TextDecoder().decode(bytes));
      if (refused) { notice(`${file.name}: ${refused}; its program is opened as a source.`, 'error'); showTab('source'); return; }
      angle = calculator.angle();
      document.querySelector(`input[name="angle"][value="${angle}"]`).checked = true;
      showState();
      notice(`Opened ${file.name}: the program, registers, stack and counter of the state file.`);
      return;
    }
    const as = { source: 'a source', listing: 'a listing', c3: 'a C3 file' }[result.kind];
    notice(`Opened ${file.name} as ${as}.`);
    showTab('source');
  }

  function download(name, text) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function save(kind) {
    if (kind === 'source') { download(`${fileName}.txt`, editor.text()); return; }
    if (kind === 'mks') {
      if (!powered) { notice('The calculator is off: it holds nothing to save.', 'error'); return; }
      download(`${fileName}.mks`, calculator.stateFile(`${fileName}.txt`));
      return;
    }
    if (kind === 'calculator') {
      if (!powered) { notice('The calculator is off: it holds nothing to save.', 'error'); return; }
      const target = $('target').value;
      download(`${fileName}.calculator.txt`, calculator.savedState() + (target ? `target ${target}\n` : '') + SOURCE_PART + editor.text());
      return;
    }
    const latin = $('listing-panel').dataset.labels === 'latin';
    const text = program.file(kind === 'listing' && !latin ? 'cyrillic-listing' : kind);
    if (!text) {
      notice(compiled.ok ? 'A C3 file and a hex dump hold at most 105 steps.' : 'The source does not compile yet.', 'error');
      return;
    }
    download(`${fileName}.${{ listing: 'LST', c3: 'C3', hex: 'hex' }[kind]}`, text);
  }

  async function share() {
    try {
      const link = await Keeping.shareLink(editor.text(), powered && calculator ? calculator.savedState() : null,
                                           $('target').value);
      $('share-box').hidden = false;
      $('share-link').value = link;
      $('share-link').select();
      navigator.clipboard?.writeText(link).then(() => notice('The link is copied.'), () => {});
    } catch (error) {
      notice(`No link: ${error.message}`, 'error');
    }
  }

  // The program a link carries, if any; true when it was loaded.
  async function openShared() {
    let done = true;
    try {
      const link = await Keeping.shared(location.hash);
      if (link === null) return false;
      const refused = link.state === null ? '' : stateError(link.state);
      if (refused) throw new Error(`The link's calculator cannot be read: ${refused}.`);
      // The link's target, or none: the source's own or the MK-61, as where it was made.
      const target = $('target').value;
      $('target').value = link.target;
      // Not opened for want of room: the link stays in the address to open again.
      done = replaceSource(link.source);
      if (!done) { $('target').value = target; return false; }
      remember();
      if (link.state !== null) { setPower(true); restoreCalculator(link.state); }
      notice(`Opened the program${link.state === null ? '' : ' and the calculator'} of the link; the one you had is under Kept.`);
      return true;
    } catch (error) {
      notice(error.message, 'error');
      return false;
    } finally {
      // The fragment has done its work: a reload keeps what is typed after it.
      if (done && location.hash) history.replaceState(null, '', location.href.split('#')[0]);
    }
  }

  // ---- Wiring -------------------------------------------------------------

  function showTab(name) {
    document.body.dataset.tab = name;
    for (const button of document.querySelectorAll('#tabs button'))
      button.setAttribute('aria-pressed', String(button.dataset.tab === name));
  }

  function setLabels(latin) {
    keyboard.setLatin(latin);
    listing.setCyrillic(!latin);
    $('listing-panel').dataset.labels = latin ? 'latin' : 'cyrillic';
    if (calculator && !runner.running) showState();
  }

  function remember() {
    Keeping.saveSettings({ labels: $('listing-panel').dataset.labels, speed: $('speed').value, angle,
                           optimise: $('optimise').checked, target: $('target').value });
  }

  function wire() {
    // The examples by their names, the library by what each program does.
    for (const [group, programs, label] of [['Examples', EXAMPLES, (name) => name],
                                            ['Library', LIBRARY, (name) => Keeping.title(LIBRARY[name])]]) {
      const optgroup = document.createElement('optgroup');
      optgroup.label = group;
      for (const name of Object.keys(programs)) {
        const option = document.createElement('option');
        option.value = name;
        option.textContent = label(name);
        option.title = PrintSheet.description(programs[name]).join(' ');
        optgroup.appendChild(option);
      }
      $('examples').appendChild(optgroup);
    }
    // A row of the listing clicked is БП to that step.
    $('listing').addEventListener('click', (event) => {
      const row = event.target.closest('tr[data-step]');
      if (row && Number(row.dataset.step) < 105) perform({ goto: Number(row.dataset.step) });
    });
    $('examples').addEventListener('change', (event) => {
      const name = event.target.value;
      event.target.value = '';
      const text = EXAMPLES[name] ?? LIBRARY[name];
      if (name && replaceSource(text)) describe(text);
    });
    $('kept').addEventListener('change', (event) => {
      const kept = Keeping.kept()[Number(event.target.value)];
      event.target.value = '';
      if (kept && replaceSource(kept.source)) describe(kept.source);
    });
    for (const radio of document.querySelectorAll('input[name="labels"]'))
      radio.addEventListener('change', () => { setLabels(radio.value === 'latin'); remember(); });
    for (const radio of document.querySelectorAll('input[name="angle"]'))
      radio.addEventListener('change', () => { angle = Number(radio.value); calculator?.setAngle(angle); remember(); });
    $('power').addEventListener('click', () => setPower(!powered));
    // A switch clicked keeps no focus, so that Enter typed next is В↑.
    $('power').addEventListener('mousedown', (event) => event.preventDefault());
    $('run').addEventListener('click', () => startRun(true));
    $('continue').addEventListener('click', () => startRun(false));
    $('stop').addEventListener('click', () => runner.stop());
    $('single-step').addEventListener('click', singleStep);
    $('speed').addEventListener('change', () => { runner.pace = SPEEDS[$('speed').value]; remember(); });
    $('optimise').addEventListener('change', () => { compileNow(); remember(); });
    $('target').addEventListener('change', () => { compileNow(); remember(); });
    $('error').addEventListener('click', () => compiled && !compiled.ok && revealLine(compiled.error.line));
    $('open').addEventListener('click', () => $('open-file').click());
    $('open-file').addEventListener('change', (event) => {
      const [file] = event.target.files;
      event.target.value = '';
      if (file) openFile(file);
    });
    for (const button of document.querySelectorAll('[data-save]'))
      button.addEventListener('click', () => { $('save').open = false; save(button.dataset.save); });
    $('share').addEventListener('click', share);
    $('share-close').addEventListener('click', () => { $('share-box').hidden = true; });
    $('import-button').addEventListener('click', () => {
      const result = module.importListing(new TextEncoder().encode($('import-text').value));
      $('import-message').textContent = result.ok ? 'imported' : result.message;
      if (result.ok) replaceSource(result.source);
    });
    for (const button of document.querySelectorAll('#tabs button'))
      button.addEventListener('click', () => showTab(button.dataset.tab));
    // A file dropped anywhere on the page is opened.
    let dragging = 0;
    document.addEventListener('dragenter', (event) => {
      if (!event.dataTransfer?.types.includes('Files')) return;
      ++dragging;
      $('drop-target').hidden = false;
    });
    document.addEventListener('dragleave', () => { if (--dragging <= 0) { dragging = 0; $('drop-target').hidden = true; } });
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      dragging = 0;
      $('drop-target').hidden = true;
      const [file] = event.dataTransfer?.files ?? [];
      if (file) openFile(file);
    });
    // The keyboard works the calculator when no field has it.
    document.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && runner.running) { runner.stop(); event.preventDefault(); return; }
      const target = event.target;
      const choice = target.tagName === 'INPUT' && (target.type === 'radio' || target.type === 'checkbox');
      if (target.isContentEditable || target.tagName === 'TEXTAREA' || target.tagName === 'SELECT' || (target.tagName === 'INPUT' && !choice)) return;
      // Enter and space on a focused control work that control, the arrows move a choice.
      if ((event.key === 'Enter' || event.key === ' ') && (choice || target.closest('button, summary, a'))) return;
      if (choice && event.key.startsWith('Arrow')) return;
      if (keyboard.pressPhysical(event)) event.preventDefault();
    });
    window.addEventListener('pagehide', () => { saveSource(); saveState(); });
    window.addEventListener('beforeprint', drawPrintSheet);
    window.addEventListener('hashchange', openShared);
  }

  BrindlemarkModule().then(async (loaded) => {
    module = loaded;
    // Read before anything else: a setting of the wrong shape is set aside first.
    const problems = Keeping.checkStored();
    settings = Keeping.settings();
    program = new module.Program();
    indicator = new Indicator($('indicator'));
    keyboard = new Keyboard($('keyboard'), perform);
    $('keyboard').addEventListener('keyboard-state', showHint);
    runner = new Runner({
      calculator: () => calculator,
      stepSeconds: () => (calculator.lastStepSeconds ? calculator.lastStepSeconds() : 0),
      shown: showState,
      ended: runEnded,
    });
    const editorStarted = performance.now();
    editor = SourceEditor.create($('editor'), module, compileSoon);
    timings.editor = performance.now() - editorStarted;
    listing = new ListingView($('listing-scroller'), (first, count) => program.rows(first, count));
    wire();
    if (!module.Calculator.prototype.lastStepSeconds)
      $('speed').options[1].textContent = `Calculator's pace (about ${Runner.APPROXIMATE_STEP_SECONDS} s a step)`;
    if (Object.hasOwn(SPEEDS, settings.speed)) { $('speed').value = settings.speed; runner.pace = SPEEDS[settings.speed]; }
    $('optimise').checked = settings.optimise === true;
    if (Keeping.TARGETS.includes(settings.target)) $('target').value = settings.target;
    if ([0, 1, 2].includes(settings.angle)) {
      angle = settings.angle;
      document.querySelector(`input[name="angle"][value="${angle}"]`).checked = true;
    }
    const latin = settings.labels === 'latin';
    document.querySelector(`input[name="labels"][value="${latin ? 'latin' : 'cyrillic'}"]`).checked = true;
    setLabels(latin);
    showTab('calculator');
    showKept();
    editor.setText(Keeping.source() ?? EXAMPLES.factorial);
    compileNow();
    const keptState = Keeping.state();
    const refused = keptState === null ? '' : restoreCalculator(keptState);
    if (refused) problems.push(Keeping.setStateAside(refused));
    if (problems.length) notice(problems.join(' '), 'error');
    await openShared();
    $('loading').textContent = 'ready';
    timings.ready = performance.now();
    document.body.dataset.ready = 'true';
  });
})();
