// The page: picks a program, runs it in a worker on a console drawn by
// xterm.js, and reports how it ended.
import { Terminal } from './vendor/xterm.mjs';
import { byteOf, shownBytes, shownText } from './code-page.mjs';
import { encodedInput, inputOfQuery } from './input-link.mjs';
import { LineInput, echoTail } from './line-input.mjs';
import { nameProblem, programFile } from './program-name.mjs';
import { ExplainView } from './explain.mjs';
import { joined } from './joined-bytes.mjs';
import { typeInputEvents } from './screen-keyboard.mjs';

const PROGRAMS = [
  'quadroot', 'freightcharge', 'sortthree', 'gradeband', 'leapyear', 'lowerchar', 'stepfunc',
  'switchnest', 'maxthree', 'logicshow', 'elsebind', 'ifnest',
];
const LINE_ROOM = 65536;
const RELOADED = 'conframe-isolation-reload';
const FIRST_NAVIGATION = 'conframe-first-navigation';

const $ = (id) => document.getElementById(id);
// The programs' texts are no part of a run: their module loads after the
// first run has started.
const textsModule = () => import('./program-texts.mjs');
// Settles at the first message of the page's first run, or its failure:
// until then the texts' fetches and drawing would only slow its answer.
let firstRunHeard;
const firstRunAnswered = new Promise((resolve) => { firstRunHeard = resolve; });
const compiled = new Map();
let current = null;
let explain = null;
// A program of one's own (own-program.mjs), once Edit is pressed or a link
// carries a source: while it is open, a run compiles the editor's source.
let own = null;
const ownLinkPart = () => (own?.open ? own.fragment : '');
const ownSource = () => (own?.open ? own.source() : undefined);
// A worker whose program has ended serves the next run: its code is warm.
// One stopped while it waits is ended, as it cannot be woken otherwise.
let idleWorker = null;
const workerForRun = () => {
  const worker = idleWorker ?? new Worker('worker.mjs', { type: 'module' });
  idleWorker = null;
  return worker;
};
const retire = (worker) => {
  if (idleWorker === null) idleWorker = worker;
  else worker.terminate();
};

// The worker blocks on memory it shares with the page, which the browser
// allows only in a cross-origin isolated page. A static server sends no
// such headers, so a service worker adds them; it starts controlling the
// page from the next load on.
async function isolate() {
  if (self.crossOriginIsolated) {
    sessionStorage.removeItem(RELOADED);
    return true;
  }
  const missing = () => notice('This page runs each program in a worker that waits for your input on '
    + 'memory it shares with the page, which a browser allows only in a cross-origin isolated page. A '
    + 'service worker of the page makes it so, but none could run here: browsers run one only on '
    + 'localhost or over https, and may refuse it. Open the page on localhost or over https, or serve it '
    + 'with the headers Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp.');
  if (!window.isSecureContext || !('serviceWorker' in navigator)) {
    missing();
    return false;
  }
  if (sessionStorage.getItem(RELOADED)) {
    notice('The service worker that makes this page cross-origin isolated did not take effect, so the '
      + 'programs cannot wait for input. Reload the page, or serve it with the headers '
      + 'Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp.');
    sessionStorage.removeItem(RELOADED);
    return false;
  }
  let registration;
  try {
    registration = await navigator.serviceWorker.register('sw.js');
  } catch {
    registration = undefined;
  }
  if (!registration) {
    missing();
    return false;
  }
  // A new service worker takes control of this page when it is active; one
  // that is active already (after a reload that bypassed it) controls the
  // next load. Either way the page loads once more, at most once.
  const within = (ms, promise) => Promise.race([promise, new Promise((resolve) => { setTimeout(resolve, ms); })]);
  if (!navigator.serviceWorker.controller && !registration.active) {
    await within(5000, new Promise((resolve) => {
      navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
    }));
  }
  sessionStorage.setItem(RELOADED, '1');
  sessionStorage.setItem(FIRST_NAVIGATION, String(performance.timeOrigin));
  location.reload();
  return new Promise(() => {});
}

// The programs' texts stay to be read; nothing that runs is offered.
function notice(text) {
  $('notice').textContent = text;
  $('notice').hidden = false;
  $('status').textContent = 'The programs cannot run here.';
  $('console-frame').hidden = true;
  $('run').disabled = true;
  $('copy').disabled = true;
  $('link').closest('.link').hidden = true;
  textsModule().then((texts) => texts.disableExamples());
  $('help').textContent = 'You can still read each program here: what it reads and writes, its examples, its '
    + 'manual page and its source. To run the programs, open this page as the notice above says, or run a '
    + 'program on your own machine, as its manual page shows: echo 1,-3,2 | quadroot.';
  document.body.dataset.phase = 'cannot-run';
}

function endedInWords(name, status) {
  const words = {
    0: 'ended normally',
    1: 'was stopped by a floating-point fault',
    2: 'ended, but output was lost',
    3: 'was stopped at start-up',
  }[status] ?? 'ended';
  return `${name} ${words}: exit status ${status}.`;
}

async function moduleOf(name) {
  if (!compiled.has(name)) compiled.set(name, WebAssembly.compileStreaming(fetch(programFile(name))));
  return compiled.get(name);
}

// A link holds the lines the program has read and the line being typed;
// each line is encoded once, as it is handed over.
function linkOf(name, input) {
  const query = new URLSearchParams({ program: name });
  return `${location.origin}${location.pathname}?${query}${input ? `&input=${input}` : ''}${explain?.on ? '&explain=1' : ''}${explain?.step ? `&step=${explain.step}` : ''}${ownLinkPart()}`;
}
const runLink = (run) => linkOf(run.name, run.taken.join('') + encodedInput(run.input.unfinished));
// The link field follows the run at most once a frame, once the console
// has echoed more, and not while the program reads lines typed ahead,
// whose link grows with every one.
function showLink(run) {
  if (run.linkShown) return;
  run.linkShown = true;
  requestAnimationFrame(() => {
    run.linkShown = false;
    if (run.echoesLinked === run.echoes || (run.input.typingAhead && ['running', 'reading'].includes(run.phase))) return;
    run.echoesLinked = run.echoes;
    const link = runLink(run);
    if (run === current && $('link').value !== link) $('link').value = link;
  });
}

function setPhase(run, phase, status) {
  run.phase = phase;
  $('stop').disabled = !['running', 'reading'].includes(phase);
  $('status').textContent = status;
  showLink(run);
  document.body.dataset.phase = phase;
}

function stop(run, why) {
  if (!run || !['running', 'reading'].includes(run.phase)) return;
  run.worker.terminate();
  setPhase(run, 'stopped', `${run.name} was stopped ${why} before it ended.`);
}

// A line longer than the shared buffer goes over in pieces, each read as
// the program asks, the line end with the last.
function feed(run) {
  if (Atomics.load(run.control, 0) !== 0 || run.lines.length === 0) return;
  const line = run.lines.shift();
  if (line.length > LINE_ROOM) run.lines.unshift(line.subarray(LINE_ROOM));
  const piece = line.subarray(0, LINE_ROOM);
  run.line.set(piece);
  run.control[1] = piece.length;
  Atomics.store(run.control, 0, 1);
  Atomics.notify(run.control, 0);
}

function onMessage(run, terminal, message) {
  firstRunHeard();
  if (run !== current) return;
  switch (message.type) {
    case 'output':
      if (run.firstOutput === undefined) answered(run);
      terminal.write(shownBytes(message.bytes));
      run.output.push(message.bytes);
      break;
    case 'reading':
      setPhase(run, 'reading', `${run.name} waits for a line of input.`);
      if (message.trace?.length) explain.show(run.name, message.trace, { output: joined(run.output), ended: false, source: ownSource() });
      if (run.lines.length === 0) run.input.want();
      feed(run);
      break;
    case 'taken':
      setPhase(run, 'running', `${run.name} is running.`);
      feed(run);
      break;
    case 'exit':
      run.phase = 'ending';
      retire(run.worker);
      // Ended once the console has drawn all the program wrote.
      terminal.write('', () => requestAnimationFrame(() => requestAnimationFrame(() => {
        if (run !== current) return;
        setPhase(run, 'ended', endedInWords(run.name, message.status));
        $('timing').textContent = `Program time: ${message.programTime.toFixed(3)} ms.`;
        document.body.dataset.programTime = String(message.programTime);
        document.body.dataset.exitStatus = String(message.status);
        explain.show(run.name, message.trace, { output: joined(run.output), source: ownSource() });
      })));
      break;
    case 'trap':
      retire(run.worker);
      setPhase(run, 'ended', `${run.name} broke off: ${message.message}`);
      break;
    default:
      break;
  }
}

// The first answer of the first run, counted from the first navigation,
// before the reload that isolation may have taken.
function answered(run) {
  run.firstOutput = performance.now();
  if (document.body.dataset.firstAnswerMs !== undefined) return;
  const origin = Number(sessionStorage.getItem(FIRST_NAVIGATION) ?? performance.timeOrigin);
  sessionStorage.removeItem(FIRST_NAVIGATION);
  document.body.dataset.firstAnswerMs = String(performance.timeOrigin + run.firstOutput - origin);
}

async function start(terminal, name, linkInput, { focus = true } = {}) {
  stop(current, 'for a new run');
  terminal.reset();
  $('timing').textContent = '';
  explain.clear();
  delete document.body.dataset.programTime;
  delete document.body.dataset.exitStatus;
  const shared = new SharedArrayBuffer(8 + LINE_ROOM);
  const run = {
    name, taken: [], lines: [], echoes: 0, phase: 'starting', output: [],
    control: new Int32Array(shared, 0, 2), line: new Uint8Array(shared, 8),
    worker: workerForRun(),
  };
  run.input = new LineInput((text) => {
    terminal.write(shownText(echoTail(text, terminal.cols, terminal.cols * (terminal.rows + terminal.options.scrollback))));
    run.echoes += 1;
    showLink(run);
  }, (bytes, typed) => {
    run.lines.push(bytes);
    run.taken.push(encodedInput(typed));
    feed(run);
  });
  if (linkInput !== undefined) run.input.add(linkInput);
  current = run;
  history.replaceState(null, '', linkOf(name, encodedInput(linkInput ?? '')));
  $('typing-note').textContent = '';
  setPhase(run, 'running', `${name} is running.`);
  run.worker.onmessage = ({ data }) => onMessage(run, terminal, data);
  let module;
  const file = explain.programFile(name);
  try {
    module = own?.open ? await own.module(explain.on) : await moduleOf(file);
  } catch (error) {
    firstRunHeard();
    compiled.delete(file);
    if (run !== current) return;
    retire(run.worker);
    setPhase(run, 'ended', error?.ownWords ?? `There is no program ${name} here.`);
    return;
  }
  if (run !== current) return;
  run.worker.postMessage({ module, shared });
  if (focus) terminal.focus();
}

// A key's escape sequence (an arrow, a function key) types nothing.
const ESCAPE_SEQUENCE = /\x1b(\[[0-9;?]*[ -/]*[@-~]|O.|.)?/gs;

function keyTyped(run, data) {
  if (!run || !['running', 'reading', 'starting'].includes(run.phase)) return;
  const [before, ...afterCtrlC] = data.replace(ESCAPE_SEQUENCE, '').split('\x03');
  run.input.add(consoleBytes(before));
  if (afterCtrlC.length > 0) {
    run.input.echo('^C\r\n');
    stop(run, 'by Ctrl-C');
  }
}

// The console's bytes for typed text; a character code page 437 lacks is
// left out, and the page says so.
function consoleBytes(text) {
  if (/^[\x00-\x7f]*$/.test(text)) return text;
  let bytes = '';
  for (const ch of text) {
    const byte = byteOf(ch);
    if (byte === undefined) notTyped(ch);
    else bytes += String.fromCharCode(byte);
  }
  return bytes;
}

function notTyped(ch) {
  const code = ch.codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
  $('typing-note').textContent = `${ch} (U+${code}) is not a character of the console's code page 437, so it was not typed.`;
}

// asked: a well-formed name a link gave, or null.
function fillChooser(asked) {
  const select = $('program');
  for (const name of PROGRAMS) select.add(new Option(name, name));
  // A link may name a program of one's own, put in the page's folder.
  if (asked !== null && !PROGRAMS.includes(asked)) select.add(new Option(asked, asked));
  select.value = asked ?? PROGRAMS[0];
  return select;
}

function openConsole() {
  const small = matchMedia('(max-width: 40rem)').matches;
  const terminal = new Terminal({
    rows: 12, cols: 80, cursorBlink: true, screenReaderMode: true, scrollback: 500, fontSize: small ? 12 : 15,
  });
  terminal.open($('console'));
  const typed = (data) => keyTyped(current, data);
  terminal.onData(typeInputEvents($('console'), typed));
  // Tab leaves the console, as it leaves any control, so that the keyboard
  // alone gets everywhere.
  terminal.attachCustomKeyEventHandler((event) => event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey);
  return terminal;
}

async function copyLink() {
  if (own?.open && own.linkProblem) {
    $('status').textContent = own.linkProblem;
    return;
  }
  const link = $('link').value;
  try {
    await navigator.clipboard.writeText(link);
    $('status').textContent = 'The link of this run is copied.';
  } catch {
    $('link').select();
    $('status').textContent = 'The link of this run is selected in the field below: copy it from there.';
  }
}

function wireRunControls(terminal, select) {
  $('run').addEventListener('click', () => start(terminal, select.value));
  $('stop').addEventListener('click', () => {
    stop(current, 'by Stop');
    terminal.focus();
  });
  $('copy').addEventListener('click', copyLink);
}

// Edit, or a link that carries a source, opens the editor.
async function openOwn(terminal, select, fragment) {
  if (own) return;
  $('edit').disabled = true;
  own = await (await import('./own-program.mjs')).openOwnProgram(select.value, fragment, {
    run: () => start(terminal, select.value, inputOfQuery(new URL($('link').value).search)),
    linked: () => { if (current) $('link').value = runLink(current); },
  });
}

// The chosen program's name heads its texts before they arrive.
function showName(name) {
  for (const id of ['program-name', 'source-name', 'manual-name']) $(id).textContent = name;
}

// The chosen program's texts, and the list of all; choose(name) from the
// list also runs the program.
function programTexts(select, run, linked) {
  const show = (name) => {
    showName(name);
    textsModule().then((texts) => texts.showProgram(name, (input) => run(name, input))).catch(() => {});
  };
  const choose = (name) => {
    select.value = name;
    show(name);
    run(name);
  };
  const showAll = () => {
    textsModule().then(async (texts) => {
      texts.listPrograms(await texts.programTexts(), choose);
      // A link is about its run: the console comes into view.
      if (linked) document.querySelector('.workbench').scrollIntoView({ block: 'start' });
    }).catch(() => {});
    show(select.value);
  };
  return { show, showAll };
}

// A link's name that is no program's is answered in words; nothing runs,
// and the address stays as it came.
function refuse(problem) {
  $('status').textContent = problem;
  document.body.dataset.phase = 'refused';
}

async function main() {
  const params = new URLSearchParams(location.search);
  const asked = params.get('program');
  const problem = asked === null ? null : nameProblem(asked, PROGRAMS);
  const select = fillChooser(problem === null ? asked : null);
  let terminal;
  const run = (name, input, options) => {
    if (terminal) start(terminal, name, input, options);
  };
  const texts = programTexts(select, run, params.has('program'));
  showName(select.value);
  select.addEventListener('change', () => {
    own?.reset(select.value);
    texts.show(select.value);
    run(select.value, undefined, { focus: false });
  });
  if (!(await isolate())) {
    texts.showAll();
    return;
  }

  terminal = openConsole();
  explain = new ExplainView({
    place: $('controls'), view: $('explain'), replaces: document.querySelector('.source-code'), params,
    // The same run again, on the input the console shows, with or without.
    onChange: () => start(terminal, select.value, inputOfQuery(new URL($('link').value).search), { focus: false }),
    // The link of the run keeps the step it shows.
    onStep: () => { if (current) $('link').value = runLink(current); },
  });
  wireRunControls(terminal, select);
  $('edit').addEventListener('click', () => openOwn(terminal, select));
  if (/[#&]source=/.test(location.hash)) await openOwn(terminal, select, location.hash);
  if (problem !== null) {
    refuse(problem);
    texts.showAll();
    return;
  }
  start(terminal, select.value, inputOfQuery(location.search));
  // The texts load once the first run has answered, which never waits for
  // them, or after a second at most.
  Promise.race([firstRunAnswered, new Promise((resolve) => { setTimeout(resolve, 1000); })]).then(texts.showAll);
}

main();
