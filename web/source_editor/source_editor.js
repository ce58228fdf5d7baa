// The page's source editor: CodeMirror with the words of the instruction
// table coloured, and the language server's diagnostics, hover and completion
// taken from the WebAssembly module. The gutter beside the lines shows their
// numbers, the error's line, the step about to run and the checks' marks.
import { acceptCompletion, autocompletion, closeCompletion, moveCompletionSelection, startCompletion }
  from '@codemirror/autocomplete';
import { defaultKeymap, history, historyKeymap, insertNewline } from '@codemirror/commands';
import { StreamLanguage, syntaxHighlighting } from '@codemirror/language';
import { lintGutter, setDiagnostics } from '@codemirror/lint';
import { Annotation, EditorState, StateEffect, StateField } from '@codemirror/state';
import { EditorView, GutterMarker, gutter, hoverTooltip, keymap } from '@codemirror/view';
import { tagHighlighter, tags } from '@lezer/highlight';

// The instruction table's groups (compiler/instruction_table.h) as the colours' names.
const GROUP_TOKENS = ['meta', 'keyword', 'keyword', 'keyword', 'controlKeyword', 'controlKeyword', 'keyword',
                      'controlKeyword'];
// The colours' names as the page's style sheet knows them.
const TOKEN_CLASSES = tagHighlighter(['comment', 'meta', 'keyword', 'controlKeyword', 'number', 'labelName', 'variableName']
  .map((name) => ({ tag: tags[name], class: `tok-${name}` })));

// Words as the compiler reads them: apart at blanks, ";" to the line's end a
// comment, "=" and "@" at a word's start STO and RCL.
function sourceLanguage(words) {
  return StreamLanguage.define({
    name: 'brindlemark',
    token(stream) {
      if (stream.eatSpace()) return null;
      if (stream.peek() === ';') { stream.skipToEnd(); return 'comment'; }
      if (stream.eat('=') || stream.eat('@')) return 'keyword';
      const word = stream.match(/^\S+/)[0];
      const group = words.get(word.toUpperCase().replace(/²/g, ''));
      if (group !== undefined) return GROUP_TOKENS[group] ?? 'keyword';
      if (word.startsWith('$')) return 'number';
      if (word.endsWith(':')) return 'labelName';
      return 'variableName';
    },
    languageData: { commentTokens: { line: ';' } },
  });
}

// What the gutter shows: the error's line, the current line and the checks by line.
const setMarks = StateEffect.define();
const marksField = StateField.define({
  create: () => ({ errorLine: 0, currentLine: 0, checks: new Map() }),
  update(marks, transaction) {
    for (const effect of transaction.effects) if (effect.is(setMarks)) marks = { ...marks, ...effect.value };
    return marks;
  },
});

const CHECK_SIGNS = { passed: '✓', failed: '✗', malformed: '!', running: '…', unrun: '–' };

class LineMark extends GutterMarker {
  constructor(line, classes, check, spacer = false) {
    super();
    this.line = line;
    this.classes = classes;
    this.check = check;
    this.spacer = spacer;  // sizes the gutter for the last line and a check's sign
  }

  eq(other) {
    return other.line === this.line && other.classes === this.classes &&
      other.spacer === this.spacer && other.check?.state === this.check?.state && other.check?.message === this.check?.message;
  }

  toDOM() {
    const span = document.createElement('span');
    span.dataset.line = String(this.line);
    span.className = this.classes;
    if (this.spacer) {
      span.dataset.line = '';
      span.append(Object.assign(document.createElement('b'), { className: 'spacer', textContent: '✓' }));
    } else if (this.check) {
      const sign = document.createElement('b');
      sign.className = `check ${this.check.state}`;
      sign.title = this.check.message || this.check.state;
      sign.textContent = CHECK_SIGNS[this.check.state] ?? '?';
      span.append(sign);
    }
    span.append(String(this.line));
    return span;
  }
}

function lineMarks() {
  return gutter({
    class: 'source-lines',
    lineMarker(view, block) {
      const marks = view.state.field(marksField);
      const line = view.state.doc.lineAt(block.from).number;
      const classes = [line === marks.errorLine ? 'error' : '', line === marks.currentLine ? 'current' : '']
        .filter(Boolean).join(' ');
      return new LineMark(line, classes, marks.checks.get(line));
    },
    lineMarkerChange: (update) => update.startState.field(marksField) !== update.state.field(marksField),
    initialSpacer: (view) => new LineMark(view.state.doc.lines, '', null, true),
    updateSpacer: (spacer, update) => new LineMark(update.state.doc.lines, '', null, true),
  });
}

// Tab takes a completion. Enter ends the line and nothing more: what is typed
// is the text, as in a plain text box.
const COMPLETION_KEYS = [
  { key: 'Enter', run: insertNewline },
  { key: 'Ctrl-Space', run: startCompletion },
  { key: 'Escape', run: closeCompletion },
  { key: 'ArrowDown', run: moveCompletionSelection(true) },
  { key: 'ArrowUp', run: moveCompletionSelection(false) },
  { key: 'PageDown', run: moveCompletionSelection(true, 'page') },
  { key: 'PageUp', run: moveCompletionSelection(false, 'page') },
  { key: 'Tab', run: acceptCompletion },
];

// A change the page made itself, which the page need not hear of.
const fromPage = Annotation.define();

class SourceEditor {
  constructor(parent, module, onChange) {
    this.module = module;
    this.analysed = null;  // {doc, text}: the module's analysis of one version of the text
    const words = new Map();
    for (const { name, group } of module.instructionWords()) words.set(name, group);
    this.view = new EditorView({
      parent,
      state: EditorState.create({
        extensions: [
          history(),
          keymap.of([...COMPLETION_KEYS, ...defaultKeymap, ...historyKeymap]),
          sourceLanguage(words),
          syntaxHighlighting(TOKEN_CLASSES),
          marksField,
          lineMarks(),
          lintGutter(),
          hoverTooltip((view, pos) => this.hover(view, pos)),
          autocompletion({ override: [(context) => this.complete(context)], icons: false, defaultKeymap: false,
                          interactionDelay: 0 }),
          EditorView.contentAttributes.of({ id: 'source', 'aria-label': 'Source', spellcheck: 'false' }),
          EditorView.updateListener.of((update) => {
            if (update.docChanged && !update.transactions.some((t) => t.annotation(fromPage))) onChange();
          }),
        ],
      }),
    });
    parent.sourceEditor = this;
  }

  text() { return this.view.state.doc.toString(); }

  // A text the page puts in: from its start, scrolled to the top.
  setText(text) {
    this.view.dispatch({ changes: { from: 0, to: this.view.state.doc.length, insert: text },
                         selection: { anchor: 0 }, annotations: fromPage.of(true),
                         effects: EditorView.scrollIntoView(0) });
  }

  // The whole text replaced as if the user pasted it.
  edit(text) {
    this.view.dispatch({ changes: { from: 0, to: this.view.state.doc.length, insert: text },
                         userEvent: 'input.paste' });
  }

  focus() { this.view.focus(); }

  select(from, to) {
    this.view.dispatch({ selection: { anchor: from, head: to }, effects: EditorView.scrollIntoView(from, { y: 'center' }) });
  }

  lineCount() { return this.view.state.doc.lines; }

  mark(marks) { this.view.dispatch({ effects: setMarks.of(marks) }); }

  setChecks(checks) { this.mark({ checks: new Map(checks) }); }

  reveal(line) {
    const doc = this.view.state.doc;
    if (line < 1 || line > doc.lines) return;
    this.view.dispatch({ effects: EditorView.scrollIntoView(doc.line(line).from, { y: 'nearest' }) });
  }

  // The module's analysis of the text as it is now, made once per version.
  analysis(state) {
    if (this.analysed?.doc !== state.doc) {
      this.analysed?.text.delete();
      this.analysed = { doc: state.doc, text: new this.module.EditorText(state.doc.toString()) };
    }
    return this.analysed.text;
  }

  static offset(doc, place) {
    const line = doc.line(Math.min(place.line + 1, doc.lines));
    return Math.min(line.from + place.character, line.to);
  }

  // The compile error and the analysis's findings, underlined where they are.
  showDiagnostics() {
    const state = this.view.state;
    const found = this.analysis(state).diagnostics().map((d) => ({
      from: SourceEditor.offset(state.doc, d.from),
      to: SourceEditor.offset(state.doc, d.to),
      severity: d.severity,
      message: d.message,
      source: d.code || undefined,
    }));
    this.view.dispatch(setDiagnostics(state, found));
  }

  hover(view, pos) {
    const doc = view.state.doc;
    const line = doc.lineAt(pos);
    const found = this.analysis(view.state).hover(line.number - 1, pos - line.from);
    if (!found) return null;
    return {
      pos: SourceEditor.offset(doc, found.from),
      end: SourceEditor.offset(doc, found.to),
      create: () => ({ dom: markdownView(found.markdown) }),
    };
  }

  complete(context) {
    const doc = context.state.doc;
    const line = doc.lineAt(context.pos);
    const found = this.analysis(context.state).completions(line.number - 1, context.pos - line.from);
    const from = SourceEditor.offset(doc, found.from);
    if (!found.items.length) return null;
    // Between words the instruction words only on asking; registers and labels after their word.
    const names = found.items.some((item) => item.kind === 6 || item.kind === 18);
    if (from === context.pos && !context.explicit && !names) return null;
    return {
      from,
      options: found.items.map((item) => ({ label: item.label, detail: item.detail, type: COMPLETION_TYPES[item.kind] })),
      validFor: /^[^\s;]*$/,
    };
  }
}

// The protocol's kinds of completion item as the editor's.
const COMPLETION_TYPES = { 3: 'function', 6: 'variable', 14: 'keyword', 18: 'constant' };

// The hover's text: its code blocks and `code` as code, **words** in bold.
function markdownView(markdown) {
  const dom = document.createElement('div');
  dom.className = 'source-hover';
  const parts = markdown.split(/```\n?/);
  parts.forEach((part, i) => {
    if (i % 2) {
      const pre = document.createElement('pre');
      pre.textContent = part.replace(/\n$/, '');
      dom.append(pre);
      return;
    }
    for (const paragraph of part.split(/\n{2,}/)) {
      if (!paragraph.trim()) continue;
      const p = document.createElement('p');
      for (const [j, piece] of paragraph.split(/(`[^`]*`|\*\*[^*]*\*\*)/).entries()) {
        if (j % 2 === 0) { p.append(piece); continue; }
        const element = document.createElement(piece.startsWith('`') ? 'code' : 'strong');
        element.textContent = piece.startsWith('`') ? piece.slice(1, -1) : piece.slice(2, -2);
        p.append(element);
      }
      dom.append(p);
    }
  });
  return dom;
}

export function create(parent, module, onChange) { return new SourceEditor(parent, module, onChange); }

// The editor that an element holds, for the page's tests.
export function find(element) { return element.sourceEditor ?? null; }
