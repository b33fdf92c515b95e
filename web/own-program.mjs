// A program of one's own: the source panel becomes an editor (CodeMirror),
// Run compiles its source in a worker (compile-worker.mjs) for the shipped
// or the explain build, and the compiler's words are marked in the editor.
import {
  EditorView, basicSetup, EditorState, cpp, setDiagnostics, lintGutter, syntaxHighlighting, classHighlighter,
} from './vendor/editor.mjs';
import { diagnosticsOf } from './diagnostics.mjs';
import { element } from './element.mjs';
import { encodeSource, sourceOfField } from './share-source.mjs';
import { servedName } from './served-name.mjs';

export const SKELETON = `// A program of one's own on the console frame.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Int x;

    scan("%d", &x);
    print("%d\\n", x * 2);
}
`;

const $ = (id) => document.getElementById(id);
const megabytes = (bytes) => (bytes / 1e6).toFixed(1);

class Compiler {
  constructor(onProgress) {
    this.worker = new Worker(new URL('./compile-worker.mjs', import.meta.url), { type: 'module' });
    this.pending = new Map();
    this.next = 0;
    this.worker.onmessage = ({ data }) => {
      if (data.type === 'progress') return onProgress(data);
      if (data.type === 'ready') {
        document.body.dataset.compiler = 'ready';
        return undefined;
      }
      if (data.type === 'unloaded') {
        document.body.dataset.compiler = 'unloaded';
        $('compiler-progress-text').textContent = `could not be downloaded (${data.message}); Run tries again.`;
        return undefined;
      }
      const settle = this.pending.get(data.id);
      this.pending.delete(data.id);
      settle?.(data);
    };
    // A worker that cannot load (its files gone) answers every request.
    this.worker.onerror = () => {
      for (const [id, settle] of this.pending) settle({ type: 'failed', id, message: 'the compiler did not load' });
      this.pending.clear();
    };
    // The download starts as the editor opens.
    this.worker.postMessage({});
  }

  build(source, explain) {
    const id = this.next++;
    return new Promise((resolve) => {
      this.pending.set(id, resolve);
      this.worker.postMessage({ id, source, explain });
    });
  }
}

const offsetOf = (doc, line, column) => {
  const l = doc.line(Math.min(Math.max(line, 1), doc.lines));
  return Math.min(l.from + Math.max(column - 1, 0), l.to);
};

// What a learner acts on: the program's words, then the compiler's own.
function marks(view, diagnostics) {
  return diagnostics.map((d) => {
    const from = offsetOf(view.state.doc, d.line, d.column);
    const to = Math.min(from + 1, view.state.doc.line(view.state.doc.lineAt(from).number).to);
    return {
      from, to: Math.max(to, from), severity: d.severity,
      message: d.message === d.compiler ? d.message : `${d.message}\n(the compiler: ${d.compiler})`,
    };
  });
}

export class OwnProgram {
  constructor({ panel, name, source, onRun, onLinkChange }) {
    document.head.append(element('link', { rel: 'stylesheet', href: new URL('./own-program.css', import.meta.url).href }));
    this.open = true;
    this.name = name;
    this.onLinkChange = onLinkChange;
    this.shipped = null;
    this.linkValue = undefined;
    this.progress = element('progress', { id: 'compiler-progress', max: '1', value: '0' });
    this.progressText = element('span', { id: 'compiler-progress-text' });
    this.problems = element('ul', { id: 'own-problems', class: 'own-problems', 'aria-live': 'polite' });
    const button = (id, text, action) => {
      const b = element('button', { type: 'button', id, text });
      b.addEventListener('click', action);
      return b;
    };
    this.host = element('div', { id: 'editor', class: 'own-editor', 'aria-label': 'The program, to edit' });
    this.panel = element('div', { class: 'own-program', id: 'own-program' },
      element('p', { class: 'own-tools' },
        button('own-run', 'Compile and run', onRun),
        button('own-reset', 'Reset to the shipped program', () => this.reset()),
        button('own-new', 'New program', () => this.replace(SKELETON))),
      element('p', { class: 'own-note', id: 'own-note' },
        'A program on the frame declares its variables as Int, Char or Single, reads with scan and writes with print '
          + '(formats %d, %c, %s, %w.pf), and has fabs and sqrt.',
        element('br'),
        element('a', { href: new URL('./docs/own-program.md', import.meta.url).href, target: '_blank', text: "The frame's reference" }),
        '; the licences of the ',
        element('a', { href: new URL('./licenses/llvm.txt', import.meta.url).href, target: '_blank', text: 'compiler and libc++' }),
        ', ',
        element('a', { href: new URL('./licenses/wasi-libc.txt', import.meta.url).href, target: '_blank', text: 'C library' }),
        ' and ',
        element('a', { href: new URL('./licenses/codemirror.txt', import.meta.url).href, target: '_blank', text: 'editor' }),
        '.'),
      element('p', { class: 'own-download', id: 'own-download' }, element('label', { for: 'compiler-progress', text: 'The compiler: ' }),
        this.progress, ' ', this.progressText),
      this.host,
      this.problems);
    panel.append(this.panel);
    this.view = new EditorView({
      parent: this.host,
      state: this.stateOf(source),
    });
    this.compiler = new Compiler((p) => this.showProgress(p));
    this.sourceChanged();
  }

  stateOf(text) {
    return EditorState.create({
      doc: text,
      // Highlighted in the page's own colours for code (own-program.css).
      // Long lines wrap: the editor grows with its text and never scrolls on its own.
      extensions: [basicSetup, cpp(), syntaxHighlighting(classHighlighter), lintGutter(), EditorView.lineWrapping,
        EditorView.contentAttributes.of({ 'aria-label': `The program's source, to edit` }),
        EditorView.updateListener.of((update) => {
        if (update.docChanged) this.sourceChanged();
      })],
    });
  }

  source() {
    return this.view.state.doc.toString();
  }

  replace(text) {
    this.view.dispatch({ changes: { from: 0, to: this.view.state.doc.length, insert: text } });
  }

  async reset(name = this.name) {
    this.name = name;
    const text = await fetch(servedName(`sources/${name}.cpp`)).then((r) => (r.ok ? r.text() : null));
    if (text !== null) this.replace(text);
  }

  showProgress({ done, total }) {
    this.progress.max = Math.max(total, 1);
    this.progress.value = Math.min(done, total);
    this.progressText.textContent = total === 0 ? 'kept on this device, ready offline.'
      : `${megabytes(done)} of ${megabytes(total)} MB downloaded${done >= total ? ', kept for offline use.' : ''}`;
    document.body.dataset.compilerBytes = `${done}/${total}`;
  }

  // The link's `source` field for this source, kept ready: links are made
  // at once.
  async sourceChanged() {
    const text = this.source();
    const encoded = await encodeSource(text);
    if (text !== this.source()) return;
    this.linkValue = encoded;
    this.onLinkChange();
  }

  showProblems(diagnostics) {
    this.view.dispatch(setDiagnostics(this.view.state, marks(this.view, diagnostics)));
    this.problems.replaceChildren(...diagnostics.map((d) => element('li', { class: `own-${d.severity}` },
      element('span', { class: 'own-place', text: `line ${d.line}, column ${d.column}: ` }), d.message)));
  }

  // The compiled module, or an error whose ownWords say why there is none.
  async module(explain) {
    const source = this.source();
    document.body.dataset.compile = 'compiling';
    const result = await this.compiler.build(source, explain);
    document.body.dataset.compile = result.wasm ? 'compiled' : 'failed';
    if (result.type === 'built') document.body.dataset.compiler = 'ready';
    if (result.type === 'failed') throw Object.assign(new Error(result.message), { ownWords: `The compiler could not start: ${result.message}` });
    const diagnostics = diagnosticsOf(result.wasm ? result.warnings : result.text, source);
    this.showProblems(diagnostics);
    if (!result.wasm) {
      const errors = diagnostics.filter((d) => d.severity === 'error').length;
      throw Object.assign(new Error('not compiled'), {
        ownWords: `Your program did not ${result.stage === 'link' ? 'link' : 'compile'}: ${errors} error${errors === 1 ? '' : 's'}, marked in the editor.`,
      });
    }
    return WebAssembly.compile(result.wasm);
  }
}

// The editor in the source panel, with the source a link's `source` field
// carries, or the chosen program's. `run` runs it, `linked` follows a
// change of its link.
export async function openOwnProgram(name, linkedSource, { run, linked }) {
  const given = linkedSource ? await sourceOfField(linkedSource) : null;
  const source = given ?? await fetch(servedName(`sources/${name}.cpp`)).then((r) => r.text());
  const own = new OwnProgram({ panel: document.querySelector('.source'), name, source, onRun: run, onLinkChange: linked });
  document.querySelector('.source-code').hidden = true;
  document.body.dataset.editing = '1';
  return own;
}
