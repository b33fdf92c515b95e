// What the page's editor takes from CodeMirror, bundled into one module
// (vendor/editor.mjs) when the page is built.
export { EditorView, basicSetup } from 'codemirror';
export { EditorState } from '@codemirror/state';
export { cpp } from '@codemirror/lang-cpp';
export { setDiagnostics, lintGutter } from '@codemirror/lint';
export { syntaxHighlighting } from '@codemirror/language';
export { classHighlighter } from '@lezer/highlight';
