// Programs and the calculator kept in the browser's storage, and shared as
// links that carry the source (and the calculator's state) in their fragment,
// compressed, so that no server is involved.
const Keeping = (() => {
  'use strict';
  const SOURCE = 'brindlemark.source';
  const KEPT = 'brindlemark.kept';
  const SETTINGS = 'brindlemark.settings';
  const STATE = 'brindlemark.calculator';
  const KEPT_COUNT = 12;
  const FRAGMENT = 'source=';
  const STATE_PART = '&state=';
  // The target control's choice, when it is not the source's own: "&target=mk54".
  const TARGET_PART = '&target=';
  const TARGETS = ['mk61', 'mk52', 'mk54', 'b3-34'];
  // A shared source is a program's text; nothing larger is read from a link.
  const SHARED_LIMIT = 1 << 20;

  const SET_ASIDE = '.set-aside';

  function read(name) {
    try { return localStorage.getItem(name); } catch { return null; }
  }

  // Why the browser did not keep a value, as the page says it with what to do.
  const FULL = "The browser's storage for this page is full (its quota)";
  const OFF = 'This browser keeps nothing for the page';
  function quotaExceeded(error) {
    return error?.name === 'QuotaExceededError' || error?.name === 'NS_ERROR_DOM_QUOTA_REACHED' || error?.code === 22;
  }
  // Null when the value is kept and reads back as written; otherwise why not.
  function write(name, value) {
    try {
      localStorage.setItem(name, value);
    } catch (error) {
      return quotaExceeded(error) ? FULL : OFF;
    }
    return read(name) === value ? null : OFF;
  }
  function parsed(text) {
    try { return { value: JSON.parse(text) }; } catch { return null; }
  }

  // A kept program's name: its first comment, or its first line.
  function title(source) {
    const lines = source.split('\n').map((line) => line.trim()).filter(Boolean);
    const comment = lines.find((line) => line.startsWith(';') && !/^;\s*check/i.test(line));
    const text = (comment ? comment.replace(/^;+\s*/, '') : lines[0] || 'empty').slice(0, 48);
    return text;
  }

  // A kept program as the page uses it, from what was stored; null when it is not
  // one: a source, a title and a time, each of its type.
  function keptProgram(entry) {
    if (!entry || typeof entry !== 'object' || typeof entry.source !== 'string' ||
        typeof entry.title !== 'string' || !Number.isFinite(entry.time)) return null;
    return { title: entry.title.slice(0, 48), source: entry.source, time: entry.time };
  }

  function keptList(text) {
    const list = text === null ? { value: [] } : parsed(text);
    if (!list || !Array.isArray(list.value)) return null;
    return list.value.map(keptProgram);
  }

  function kept() {
    return (keptList(read(KEPT)) ?? []).filter(Boolean);
  }

  // Keeps a source that is about to be replaced in the editor, newest first:
  // {list, failure}, the failure null when the copy is written and reads back.
  function keep(source) {
    if (!source.trim()) return { list: kept(), failure: null };
    const list = [{ title: title(source), source, time: Date.now() },
                  ...kept().filter((p) => p.source !== source)].slice(0, KEPT_COUNT);
    const failure = write(KEPT, JSON.stringify(list));
    return { list: failure ? kept() : list, failure };
  }

  function settingsOf(text) {
    const settings = text === null ? { value: {} } : parsed(text);
    return settings && settings.value && typeof settings.value === 'object' && !Array.isArray(settings.value)
      ? settings.value : null;
  }

  // A stored value the page cannot read is moved aside under a name of its own,
  // so that the page starts and the value is still there to look at.
  function setAside(name, what) {
    const failure = write(name + SET_ASIDE, read(name));
    if (failure) return `${what} cannot be read and are left in place (${failure}).`;
    try { localStorage.removeItem(name); } catch { /* it stays; it is read as nothing */ }
    return `${what} cannot be read: set aside under ${name}${SET_ASIDE}.`;
  }

  // Looks at every value the page stored; what was wrong, as messages. Kept
  // programs of the wrong shape are left out and the rest kept.
  function checkStored() {
    const problems = [];
    const list = keptList(read(KEPT));
    if (!list) problems.push(setAside(KEPT, 'The kept programs'));
    else if (list.includes(null)) {
      const bad = list.filter((p) => !p).length;
      const message = setAside(KEPT, `${bad} of the kept programs`);
      problems.push(message);
      if (!read(KEPT)) write(KEPT, JSON.stringify(list.filter(Boolean)));
    }
    if (!settingsOf(read(SETTINGS))) problems.push(setAside(SETTINGS, 'The settings'));
    return problems;
  }

  // A kept calculator the page could not restore, said as it was refused.
  function setStateAside(why) {
    return setAside(STATE, `The stack, registers and counter kept by this browser (${why})`);
  }

  function base64url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('it is not base64url text');
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  async function deflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  async function inflate(bytes) {
    const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > SHARED_LIMIT) { reader.cancel(); throw new Error('it is larger than a program can be'); }
      chunks.push(value);
    }
    const all = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) { all.set(chunk, at); at += chunk.length; }
    return all;
  }

  const packed = async (text) => base64url(await deflate(new TextEncoder().encode(text)));

  // The page's address with the source, the target when one is chosen, and the
  // calculator's state when there is one, in its fragment.
  async function shareLink(source, state, target = '') {
    return `${location.href.split('#')[0]}#${FRAGMENT}${await packed(source)}` +
      `${target ? TARGET_PART + target : ''}${state ? STATE_PART + await packed(state) : ''}`;
  }

  async function unpacked(text, what) {
    let bytes;
    try {
      bytes = await inflate(fromBase64url(text));
    } catch (error) {
      throw new Error(`The link's ${what} cannot be read: ${error.message.startsWith('it ') ? error.message : 'it is damaged'}.`);
    }
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch {
      throw new Error(`The link's ${what} cannot be read: it is not text.`);
    }
  }

  // What a fragment carries: {source, target, state}, the target '' when it
  // names none (a link made before links carried it, or with the source's own),
  // the state null when it has none; null when it carries no program; an Error
  // saying why it cannot be read.
  async function shared(hash) {
    const fragment = hash.replace(/^#/, '');
    if (!fragment.startsWith(FRAGMENT)) return null;
    const [head, state] = fragment.slice(FRAGMENT.length).split(STATE_PART, 2);
    const [source, target] = head.split(TARGET_PART, 2);
    if (target !== undefined && !TARGETS.includes(target))
      throw new Error(`The link's target cannot be read: it is none of ${TARGETS.join(', ')}.`);
    return { source: await unpacked(source, 'program'), target: target ?? '',
             state: state === undefined ? null : await unpacked(state, 'calculator') };
  }

  return {
    checkStored,
    title,
    source: () => read(SOURCE),
    // Null when kept, otherwise why not.
    saveSource: (text) => write(SOURCE, text),
    kept,
    keep,
    settings: () => settingsOf(read(SETTINGS)) ?? {},
    saveSettings: (settings) => write(SETTINGS, JSON.stringify(settings)),
    state: () => read(STATE),
    saveState: (text) => write(STATE, text),
    forgetState: () => { try { localStorage.removeItem(STATE); } catch { /* nothing kept */ } },
    setStateAside,
    TARGETS,
    shareLink,
    shared,
  };
})();
