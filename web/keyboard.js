// The MK-61's keyboard: its thirty keys as the case lays them out, six rows of
// five, each with its F label above and its K label beside; F and K as prefix
// keys; the register or address a key such as x→П waits for. Key presses
// become actions the page carries out on the calculator.
const Keyboard = (() => {
  'use strict';
  // act: what the key does alone; f, k: after F or K. code: the step code it
  // keys; register: the first code of a form that takes a register key;
  // address: takes two address keys. reg: the register the key names after
  // x→П and its kind (. /-/ ВП Сx В↑ name a b c d e), also the address digit.
  const fk = (cyr, lat, action) => ({ cyr, lat, ...action });
  const KEYS = [
    { id: 'F', cyr: 'F', lat: 'F', cls: 'prefix-f', act: { prefix: 'F' } },
    { id: 'SST', cyr: 'ШГ→', lat: 'SST', cls: 'mode', act: { move: 1 }, f: fk('x<0', 'X<0', { code: 0x5C }),
      k: fk('', '', { register: 0xC0 }) },
    { id: 'BST', cyr: 'ШГ←', lat: 'BST', cls: 'mode', act: { move: -1 }, f: fk('x=0', 'X=0', { code: 0x5E }),
      k: fk('', '', { register: 0xE0 }) },
    { id: 'RTN', cyr: 'В/О', lat: 'RTN', cls: 'mode', act: { return: true }, f: fk('x≥0', 'X>=0', { code: 0x59 }),
      k: fk('', '', { register: 0x90 }) },
    { id: 'RS', cyr: 'С/П', lat: 'R/S', cls: 'mode', act: { runStop: true }, f: fk('x≠0', 'X<>0', { code: 0x57 }),
      k: fk('', '', { register: 0x70 }) },

    { id: 'K', cyr: 'К', lat: 'K', cls: 'prefix-k', act: { prefix: 'K' } },
    { id: 'RCL', cyr: 'П→x', lat: 'RCL', cls: 'mode', act: { register: 0x60, name: 'П→x' },
      f: fk('L0', 'L0', { code: 0x5D }), k: fk('', '', { register: 0xD0 }) },
    { id: 'STO', cyr: 'x→П', lat: 'STO', cls: 'mode', act: { register: 0x40, name: 'x→П' },
      f: fk('L1', 'L1', { code: 0x5B }), k: fk('', '', { register: 0xB0 }) },
    { id: 'GOTO', cyr: 'БП', lat: 'GOTO', cls: 'mode', act: { address: true }, f: fk('L2', 'L2', { code: 0x58 }),
      k: fk('', '', { register: 0x80 }) },
    { id: 'GOSUB', cyr: 'ПП', lat: 'GOSUB', cls: 'mode', act: { step: true }, f: fk('L3', 'L3', { code: 0x5A }),
      k: fk('', '', { register: 0xA0 }) },

    { id: '7', cyr: '7', reg: 7, act: { code: 0x07 }, f: fk('sin', 'SIN', { code: 0x1C }), k: fk('[x]', 'INT', { code: 0x34 }) },
    { id: '8', cyr: '8', reg: 8, act: { code: 0x08 }, f: fk('cos', 'COS', { code: 0x1D }), k: fk('{x}', 'FRAC', { code: 0x35 }) },
    { id: '9', cyr: '9', reg: 9, act: { code: 0x09 }, f: fk('tg', 'TAN', { code: 0x1E }), k: fk('max', 'MAX', { code: 0x36 }) },
    { id: '-', cyr: '−', cls: 'op', act: { code: 0x11 }, f: fk('√', 'SQR', { code: 0x21 }), k: fk('', '', { code: 0x27 }) },
    { id: '/', cyr: '÷', cls: 'op', act: { code: 0x13 }, f: fk('1/x', '1/X', { code: 0x23 }), k: fk('', '', { code: 0x29 }) },

    { id: '4', cyr: '4', reg: 4, act: { code: 0x04 }, f: fk('sin⁻¹', 'ARCSIN', { code: 0x19 }), k: fk('|x|', 'ABS', { code: 0x31 }) },
    { id: '5', cyr: '5', reg: 5, act: { code: 0x05 }, f: fk('cos⁻¹', 'ARCCOS', { code: 0x1A }), k: fk('ЗН', 'SGN', { code: 0x32 }) },
    { id: '6', cyr: '6', reg: 6, act: { code: 0x06 }, f: fk('tg⁻¹', 'ARCTAN', { code: 0x1B }), k: fk('→°′', '>HM', { code: 0x33 }) },
    { id: '+', cyr: '+', cls: 'op', act: { code: 0x10 }, f: fk('π', 'PI', { code: 0x20 }), k: fk('°′→', 'HM>', { code: 0x26 }) },
    { id: '*', cyr: '×', cls: 'op', act: { code: 0x12 }, f: fk('x²', 'X^2', { code: 0x22 }), k: fk('', '', { code: 0x28 }) },

    { id: '1', cyr: '1', reg: 1, act: { code: 0x01 }, f: fk('eˣ', 'EXP', { code: 0x16 }), k: fk('', '', { code: 0x55 }) },
    { id: '2', cyr: '2', reg: 2, act: { code: 0x02 }, f: fk('lg', 'LOG', { code: 0x17 }), k: fk('', '', { code: 0x56 }) },
    { id: '3', cyr: '3', reg: 3, act: { code: 0x03 }, f: fk('ln', 'LN', { code: 0x18 }), k: fk('→°′″', '>HMS', { code: 0x30 }) },
    { id: 'XY', cyr: '↔', lat: 'X↔Y', cls: 'op', act: { code: 0x14 }, f: fk('xʸ', 'X^Y', { code: 0x24 }),
      k: fk('°′″→', 'HMS>', { code: 0x2A }) },
    { id: 'ENTER', cyr: 'В↑', lat: 'ENTER', cls: 'op', reg: 14, act: { code: 0x0E }, f: fk('Вx', 'LASTX', { code: 0x0F }),
      k: fk('СЧ', 'RND', { code: 0x3B }) },

    { id: '0', cyr: '0', reg: 0, act: { code: 0x00 }, f: fk('10ˣ', '10^X', { code: 0x15 }), k: fk('НОП', 'NOP', { code: 0x54 }) },
    { id: '.', cyr: ',', lat: '.', reg: 10, act: { code: 0x0A }, f: fk('⟳', 'ROT', { code: 0x25 }), k: fk('∧', 'AND', { code: 0x37 }) },
    { id: 'CHS', cyr: '/-/', reg: 11, act: { code: 0x0B }, f: fk('АВТ', 'AUTO', { mode: 'automatic' }),
      k: fk('∨', 'OR', { code: 0x38 }) },
    { id: 'EE', cyr: 'ВП', lat: 'EE', reg: 12, act: { code: 0x0C }, f: fk('ПРГ', 'PRG', { mode: 'program' }),
      k: fk('⊕', 'XOR', { code: 0x39 }) },
    { id: 'CX', cyr: 'Сx', lat: 'CX', cls: 'clear', reg: 13, act: { code: 0x0D }, f: fk('CF', 'CF', { cancel: true }),
      k: fk('ИНВ', 'NOT', { code: 0x3A }) },
  ];
  const BY_ID = new Map(KEYS.map((key) => [key.id, key]));
  const REGISTER_NAMES = '0123456789abcde';

  // The physical keyboard: the calculator key each key stands for.
  const PHYSICAL = {
    '.': '.', ',': '.', '+': '+', '-': '-', '*': '*', '/': '/', Enter: 'ENTER', Backspace: 'CX', Delete: 'CX',
    f: 'F', k: 'K', s: 'RS', r: 'RTN', m: 'STO', l: 'RCL', g: 'GOTO', u: 'GOSUB', x: 'XY', e: 'EE', n: 'CHS',
    ArrowRight: 'SST', ArrowLeft: 'BST',
  };

  class Keyboard {
    // perform(action) carries out {code}, {return}, {goto: counter}, {move}, {step}, {runStop}, {mode}.
    constructor(element, perform) {
      this.element = element;
      this.perform = perform;
      this.prefix = null;   // 'F' or 'K'
      this.pending = null;  // {register: first code, name} or {address: digits so far}
      this.latin = false;
      this.programMode = false;
      this.build();
    }

    build() {
      this.element.innerHTML = '';
      for (const key of KEYS) {
        const cell = document.createElement('div');
        cell.className = 'key-cell';
        const labels = document.createElement('div');
        labels.className = 'key-labels';
        labels.innerHTML = '<span class="f-label"></span><span class="k-label"></span>';
        const button = document.createElement('button');
        button.type = 'button';
        button.className = `key ${key.cls || 'digit'}`;
        button.dataset.key = key.id;
        button.addEventListener('click', () => this.press(key.id));
        // A key clicked keeps no focus, so that Enter typed next is В↑ and not that key again.
        button.addEventListener('mousedown', (event) => event.preventDefault());
        cell.append(labels, button);
        this.element.appendChild(cell);
        key.button = button;
        key.labels = labels;
      }
      this.label();
    }

    setLatin(latin) {
      this.latin = latin;
      this.element.dataset.labels = latin ? 'latin' : 'cyrillic';
      this.label();
    }

    label() {
      for (const key of KEYS) {
        const name = this.latin ? key.lat ?? key.cyr : key.cyr;
        key.button.textContent = name;
        const f = key.f ? (this.latin ? key.f.lat : key.f.cyr) : '';
        const k = key.k ? (this.latin ? key.k.lat : key.k.cyr) : '';
        key.labels.children[0].textContent = f;
        key.labels.children[1].textContent = k;
        key.button.setAttribute('aria-label', [name, f && `F ${f}`, k && `K ${k}`].filter(Boolean).join(', '));
      }
    }

    reset() { this.prefix = null; this.pending = null; this.light(); }

    // What the keyboard waits for, shown beside the indicator: short, so that the keys stay put.
    hint() {
      if (this.pending?.register !== undefined) return `${this.pending.name} _`;
      if (this.pending?.address) {
        const typed = this.pending.address.map((digit) => '0123456789ABCDE'[digit]).join('');
        return `БП ${typed.padEnd(2, '_')}`;
      }
      return '';
    }

    light() {
      for (const key of KEYS) {
        if (!key.act.prefix) continue;
        const lit = this.prefix === key.act.prefix;
        key.button.classList.toggle('lit', lit);
        key.button.setAttribute('aria-pressed', String(lit));
      }
      this.element.dataset.prefix = this.prefix || '';
      this.element.dataset.pending = this.pending ? (this.pending.address ? 'address' : 'register') : '';
      this.element.dispatchEvent(new CustomEvent('keyboard-state'));
    }

    press(id) {
      const key = BY_ID.get(id);
      if (!key) return;
      this.pressKey(key, null);
      this.light();
    }

    // letter: a register letter typed on the physical keyboard while a register is awaited.
    pressKey(key, letter) {
      if (this.pending) {
        const pending = this.pending;
        this.pending = null;
        const register = letter !== null ? REGISTER_NAMES.indexOf(letter) : key.reg ?? -1;
        if (pending.register !== undefined) {
          if (register >= 0) this.perform({ code: pending.register + register });
          return;
        }
        if (register < 0) return;
        const digits = [...pending.address, register];
        if (digits.length < 2) this.pending = { address: digits };
        else this.perform({ goto: digits[0] * 10 + digits[1] });
        return;
      }
      if (key.act.prefix) { this.prefix = key.act.prefix; return; }
      const action = this.prefix === 'F' ? key.f : this.prefix === 'K' ? key.k : key.act;
      this.prefix = null;
      if (!action || action.cancel) return;
      if (action.register !== undefined) {
        this.pending = { register: action.register, name: action.name || `К ${key.cyr}` };
        return;
      }
      // In program mode БП is a step of its own; the page takes its address digits as steps.
      if (action.address && this.programMode) { this.perform({ code: 0x51 }); return; }
      if (action.address) { this.pending = { address: [] }; return; }
      this.perform(action);
    }

    // A key of the physical keyboard; true when it was the calculator's.
    pressPhysical(event) {
      if (event.ctrlKey || event.metaKey || event.altKey) return false;
      const typed = event.key.length === 1 ? event.key.toLowerCase() : event.key;
      if (this.pending?.register !== undefined && /^[a-e]$/.test(typed)) {
        this.pressKey(BY_ID.get('0'), typed);
        this.light();
        return true;
      }
      const id = /^[0-9]$/.test(typed) ? typed : PHYSICAL[typed];
      if (!id) return false;
      this.press(id);
      return true;
    }
  }
  Keyboard.PHYSICAL = PHYSICAL;
  return Keyboard;
})();
