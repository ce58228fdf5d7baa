// The page over the WebAssembly module: compile as you type, the listing,
// and the calculator panel with the program loaded.
(function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const KEYS = ['INT', 'FRAC', 'RTN', 'R/S', 'CX',
                '7', '8', '9', '-', '/',
                '4', '5', '6', '+', '*',
                '1', '2', '3', 'X<>Y', 'ENTER',
                '0', '.', '/-/', 'EE', 'LASTX',
                'SIN', 'COS', 'TG', 'SQRT', 'X^2',
                'LN', 'LOG', 'EXP', '1/X', 'PI'];
  const REGISTERS = '0123456789abcde';
  let module = null;
  let calculator = null;
  let compiled = null;
  let running = false;
  let keyMode = 'latin';
  let pendingRegisterKey = null;  // STO or RCL waiting for its register

  const timings = { ready: 0, compiles: [] };
  window.brindlemarkTimings = timings;

  function showGutter(lines, errorLine, currentLine) {
    const gutter = $('gutter');
    let html = '';
    for (let n = 1; n <= lines; ++n) {
      const cls = n === errorLine ? 'error' : n === currentLine ? 'current' : '';
      html += `<span data-line="${n}" class="${cls}">${n}</span>`;
    }
    gutter.innerHTML = html;
    gutter.scrollTop = $('source').scrollTop;
  }

  function compileNow() {
    const text = $('source').value;
    const started = performance.now();
    compiled = JSON.parse(module.compile(text));
    timings.compiles.push(performance.now() - started);
    const lines = text.split('\n').length;
    $('error').textContent = compiled.ok ? '' : `line ${compiled.error.line}: ${compiled.error.message}`;
    $('error').dataset.line = compiled.ok ? '' : String(compiled.error.line);
    $('step-count').textContent = `${compiled.steps.length} steps` + (compiled.steps.length > 105 ? ' (more than 105!)' : '');
    showGutter(lines, compiled.ok ? 0 : compiled.error.line, 0);
    showListing();
    if (compiled.ok) loadProgram();
  }

  function showListing() {
    const body = $('listing').tBodies[0];
    let html = '';
    compiled.steps.forEach((step, i) => {
      const keys = keyMode === 'cyrillic' ? step.cyrillic : step.keys;
      html += `<tr data-step="${i}"><td>${String(i).padStart(3, '0')}</td><td>${step.code}</td><td>${escapeHtml(keys)}</td></tr>`;
    });
    body.innerHTML = html;
  }

  function escapeHtml(text) {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  }

  function loadProgram() {
    const hex = compiled.steps.slice(0, 105).map((s) => s.byte.toString(16).padStart(2, '0')).join('');
    calculator.load(hex);
    showState();
  }

  function showState() {
    const state = JSON.parse(calculator.state());
    $('display').textContent = state.display;
    let html = '';
    for (const name of ['X', 'Y', 'Z', 'T', 'X1']) html += `<tr><td>${name}</td><td>${state.stack[name]}</td></tr>`;
    state.registers.forEach((value, r) => { html += `<tr><td>R${REGISTERS[r]}</td><td>${value}</td></tr>`; });
    $('state').innerHTML = html;
    $('run-message').textContent = state.message;
    // The step the counter stands at, in the listing and in the source.
    document.querySelectorAll('#listing tr.current').forEach((row) => row.classList.remove('current'));
    const row = document.querySelector(`#listing tr[data-step="${state.cell}"]`);
    if (row) row.classList.add('current');
    const step = compiled && compiled.steps[state.cell];
    document.querySelectorAll('#gutter span.current').forEach((s) => s.classList.remove('current'));
    if (step) {
      const line = document.querySelector(`#gutter span[data-line="${step.line}"]`);
      if (line && !line.classList.contains('error')) line.classList.add('current');
    }
    return state;
  }

  function press(word) {
    if (!calculator) return;
    if (pendingRegisterKey) {
      const register = word.length === 1 && REGISTERS.includes(word.toLowerCase()) ? word : null;
      if (register) calculator.press(`${pendingRegisterKey} ${register}`);
      pendingRegisterKey = null;
      showState();
      return;
    }
    if (word === 'STO' || word === 'RCL') { pendingRegisterKey = word; return; }
    if (word === 'R/S') { run(); return; }
    calculator.press(word);
    showState();
  }

  function run() {
    if (running) return;
    running = true;
    const slice = () => {
      if (!running) { showState(); return; }
      const outcome = calculator.run(200000);
      if (outcome === 'running') { showState(); requestAnimationFrame(slice); return; }
      running = false;
      showState();
    };
    slice();
  }

  function buildKeys() {
    const keys = $('keys');
    for (const word of [...KEYS, 'STO', 'RCL']) {
      const button = document.createElement('button');
      button.textContent = word;
      button.dataset.key = word;
      button.addEventListener('click', () => press(word));
      keys.appendChild(button);
    }
  }

  function download(name, text) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function wire() {
    const source = $('source');
    source.addEventListener('input', compileNow);
    source.addEventListener('scroll', () => { $('gutter').scrollTop = source.scrollTop; });
    for (const name of Object.keys(EXAMPLES)) {
      const option = document.createElement('option');
      option.value = name;
      option.textContent = name;
      $('examples').appendChild(option);
    }
    $('examples').addEventListener('change', (event) => {
      if (!event.target.value) return;
      source.value = EXAMPLES[event.target.value];
      compileNow();
    });
    document.querySelectorAll('input[name="keys"]').forEach((radio) =>
      radio.addEventListener('change', () => { keyMode = radio.value; showListing(); showState(); }));
    $('run').addEventListener('click', run);
    $('stop').addEventListener('click', () => { running = false; });
    $('single-step').addEventListener('click', () => { calculator.step(); showState(); });
    $('angle').addEventListener('change', (event) => calculator.setAngle(Number(event.target.value)));
    $('download-source').addEventListener('click', () => download('program.txt', source.value));
    $('download-listing').addEventListener('click', () => compiled.ok && download('program.LST',
      keyMode === 'cyrillic' ? compiled.cyrillicListing : compiled.listing));
    $('download-c3').addEventListener('click', () => compiled.c3 && download('program.C3', compiled.c3));
    $('import-button').addEventListener('click', () => {
      const result = JSON.parse(module.importListing($('import-text').value));
      $('import-message').textContent = result.ok ? 'imported' : result.message;
      if (result.ok) { source.value = result.source; compileNow(); }
    });
    // The keyboard works the calculator when the editor does not have it.
    document.addEventListener('keydown', (event) => {
      if (event.target === source || event.target.tagName === 'TEXTAREA' || event.target.tagName === 'INPUT') return;
      const keys = { Enter: 'ENTER', Backspace: 'CX', '+': '+', '-': '-', '*': '*', '/': '/', '.': '.', ',': '.' };
      const word = /^[0-9]$/.test(event.key) ? event.key : keys[event.key];
      if (word) { press(word); event.preventDefault(); }
    });
  }

  BrindlemarkModule().then((loaded) => {
    module = loaded;
    calculator = new module.Calculator();
    buildKeys();
    wire();
    $('source').value = EXAMPLES.factorial;
    compileNow();
    $('loading').textContent = 'ready';
    timings.ready = performance.now();
    document.body.dataset.ready = 'true';
  });
})();
