// The page: picks a program, runs it in a worker on a console drawn by
// xterm.js, and reports how it ended.
import { Terminal } from './vendor/xterm.mjs';
import { byteOf, shownBytes, shownText } from './code-page.mjs';
import { encodedValue, linkFields, linkOf, linkProblem, textOf } from './input-link.mjs';
import { LineInput, echoTail } from './line-input.mjs';
import { nameProblem, programFile, programListed } from './program-name.mjs';
import { ExplainView } from './explain.mjs';
import { joined } from './joined-bytes.mjs';
import { typeInputEvents } from './screen-keyboard.mjs';

const PROGRAMS = [
  'quadroot', 'freightcharge', 'sortthree', 'gradeband', 'leapyear', 'lowerchar', 'stepfunc',
  'switchnest', 'maxthree', 'logicshow', 'elsebind', 'ifnest',
];
const LINE_ROOM = 65536;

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
let navigationStart = performance.timeOrigin;
// A program of one's own (own-program.mjs), once Edit is pressed or a link
// carries a source: while it is open, a run compiles the editor's source.
let own = null;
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

// The programs' texts stay to be read; nothing that runs is offered.
const NOTICES = {
  unsupported: 'This page runs each program in a worker that waits for your input on '
    + 'memory it shares with the page, which a browser allows only in a cross-origin isolated page. A '
    + 'service worker of the page makes it so, but none could run here: browsers run one only on '
    + 'localhost or over https, and may refuse it. Open the page on localhost or over https, or serve it '
    + 'with the headers Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp.',
  ineffective: 'The service worker that makes this page cross-origin isolated did not take effect, so the '
    + 'programs cannot wait for input. Reload the page, or serve it with the headers '
    + 'Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp.',
};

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

// Why a program's module could not be had: a file this page was built
// with that its server no longer has is a page deployed anew since.
class Unfetched extends Error {
  constructor(name, response) {
    super(name);
    this.changed = response?.status === 404 && programListed(name);
    this.offline = response === undefined;
  }
}

async function fetchedModule(name) {
  let response;
  try {
    response = await fetch(programFile(name));
  } catch {
    throw new Unfetched(name);
  }
  if (!response.ok) throw new Unfetched(name, response);
  return WebAssembly.compileStreaming(response);
}

async function moduleOf(name) {
  if (!compiled.has(name)) compiled.set(name, fetchedModule(name));
  return compiled.get(name);
}

function unfetchedInWords(name, error) {
  if (error?.changed) return `This page has changed on its server since it was opened: reload it to run ${name}.`;
  if (error?.offline) return `${name} could not be fetched: the network failed. Run it again once you are online.`;
  return `There is no program ${name} here.`;
}

// A link holds the lines the program has read and the line being typed;
// each line is encoded once, as it is handed over.
function linkFor(name, input) {
  return linkOf(location.href, [['program', name], ['input', input || undefined], ['explain', explain?.on && '1'],
    ['step', explain?.step ? String(explain.step) : undefined], ['source', own?.open ? own.linkValue : undefined]]);
}
const runLink = (run) => linkFor(run.name, run.taken.join('') + encodedValue(run.input.unfinished));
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
  document.body.dataset.firstAnswerMs = String(performance.timeOrigin + run.firstOutput - navigationStart);
}

// The console and the status below it, brought into view with as little
// scrolling as shows both (xterm.js focuses its console without scrolling).
function reveal() {
  const margin = 16;
  const top = $('console-frame').getBoundingClientRect().top - margin;
  const bottom = $('status').getBoundingClientRect().bottom + margin;
  let by = 0;
  if (top < 0 || bottom - top > innerHeight) by = top;
  else if (bottom > innerHeight) by = bottom - innerHeight;
  if (by !== 0) window.scrollBy({ top: by, behavior: 'instant' });
}

// Settles once the console has drawn everything written to it so far.
const drawn = (terminal) => new Promise((resolve) => { terminal.write('', resolve); });

// options: focus, to type into the console at once; shown, for a run a
// click, a tap or a key started, to bring the console into view.
async function start(terminal, name, linkInput, { focus = true, shown = false } = {}) {
  stop(current, 'for a new run');
  $('reload').hidden = true;
  if (shown) {
    reveal();
    // Once the chosen program's texts have taken their place above it.
    requestAnimationFrame(reveal);
  }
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
    if (run !== current) return;
    terminal.write(shownText(echoTail(text, terminal.cols, terminal.cols * (terminal.rows + terminal.options.scrollback))));
    run.echoes += 1;
    showLink(run);
  }, (bytes, typed) => {
    run.lines.push(bytes);
    run.taken.push(encodedValue(typed));
    feed(run);
  });
  if (linkInput !== undefined) run.input.add(linkInput);
  current = run;
  history.replaceState(null, '', linkFor(name, encodedValue(linkInput ?? '')));
  $('typing-note').textContent = '';
  setPhase(run, 'running', `${name} is running.`);
  run.worker.onmessage = ({ data }) => onMessage(run, terminal, data);
  let module;
  const file = explain.programFile(name);
  try {
    // What an earlier run wrote and the console has yet to draw is drawn
    // before the console is emptied, so that nothing of it follows.
    [module] = await Promise.all([own?.open ? own.module(explain.on) : moduleOf(file), drawn(terminal)]);
  } catch (error) {
    firstRunHeard();
    compiled.delete(file);
    if (run !== current) return;
    retire(run.worker);
    terminal.reset();
    setPhase(run, 'ended', error?.ownWords ?? unfetchedInWords(name, error));
    $('reload').hidden = !error?.changed;
    return;
  }
  if (run !== current) return;
  terminal.reset();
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
  new ResizeObserver(() => tellHiddenColumns(terminal)).observe($('console-frame'));
  return terminal;
}

// A frame narrower than the console's 80 columns (a phone's) says so, and
// how many of them show.
function tellHiddenColumns(terminal) {
  const frame = $('console-frame');
  const screen = frame.querySelector('.xterm-screen');
  const hidden = !screen || frame.scrollWidth <= frame.clientWidth + 1;
  const columns = hidden ? terminal.cols : Math.floor((frame.clientWidth / screen.getBoundingClientRect().width) * terminal.cols);
  $('console-more').hidden = hidden;
  $('console-more').textContent = hidden ? '' : `The console is ${terminal.cols} columns wide and ${columns} of them show here: `
    + 'scroll it sideways for the rest.';
}

async function copyLink() {
  const link = $('link').value;
  const problem = linkProblem(link, own?.open ? 'shorten the program, or share its source as a file' : undefined);
  if (problem !== null) {
    $('status').textContent = problem;
    return;
  }
  try {
    await navigator.clipboard.writeText(link);
    $('status').textContent = 'The link of this run is copied.';
  } catch {
    $('link').select();
    $('status').textContent = 'The link of this run is selected in the field below: copy it from there.';
  }
}

function wireRunControls(terminal, select) {
  $('run').addEventListener('click', () => start(terminal, select.value, undefined, { shown: true }));
  $('stop').addEventListener('click', () => {
    stop(current, 'by Stop');
    terminal.focus();
  });
  $('copy').addEventListener('click', copyLink);
  $('reload').addEventListener('click', () => location.reload());
}

// Edit, or a link that carries a source, opens the editor.
async function openOwn(terminal, select, linkedSource) {
  if (own) return;
  $('edit').disabled = true;
  own = await (await import('./own-program.mjs')).openOwnProgram(select.value, linkedSource, {
    run: () => start(terminal, select.value, $('link').value ? linkFields($('link').value).get('input') : undefined),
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
    return textsModule().then((texts) => texts.showProgram(name, (input) => run(name, input, { shown: true }))).catch(() => {});
  };
  const choose = (name) => {
    select.value = name;
    show(name);
    run(name, undefined, { shown: true });
  };
  const showAll = () => {
    const listed = textsModule().then(async (texts) => texts.listPrograms(await texts.programTexts(), choose)).catch(() => {});
    // A link is about its run: the console comes into view once the texts
    // above it have taken their place.
    Promise.all([listed, show(select.value)]).then(() => { if (linked) reveal(); });
  };
  return { show, showAll };
}

// A link's name that is no program's is answered in words; nothing runs,
// and the address stays as it came.
function refuse(problem) {
  $('status').textContent = problem;
  document.body.dataset.phase = 'refused';
}

// unavailable: why the page cannot be cross-origin isolated, or null;
// navigated: when its first navigation began, the reload isolation may
// have taken included.
export async function main(unavailable, navigated) {
  navigationStart = navigated;
  const params = linkFields(location.href);
  const asked = params.has('program') ? textOf(params.get('program')) : null;
  const problem = asked === null ? null : nameProblem(asked, PROGRAMS);
  const select = fillChooser(problem === null ? asked : null);
  let terminal;
  const run = (name, input, options) => {
    if (terminal) start(terminal, name, input, options);
  };
  // A link's run comes into view and takes the keys; without one the page
  // stays at its top, its console not yet in view.
  const linked = params.has('program');
  const texts = programTexts(select, run, linked);
  showName(select.value);
  select.addEventListener('change', () => {
    own?.reset(select.value);
    texts.show(select.value);
    run(select.value, undefined, { focus: false, shown: true });
  });
  if (unavailable) {
    notice(NOTICES[unavailable]);
    texts.showAll();
    return;
  }
  // Another run's link opened in this tab changes only the address's
  // fragment: the page loads it afresh. (A manual page's own anchors name
  // no program.)
  addEventListener('hashchange', () => {
    if (linkFields(location.href).has('program')) location.reload();
  });

  terminal = openConsole();
  explain = new ExplainView({
    place: $('controls'), view: $('explain'), replaces: document.querySelector('.source-code'), params,
    // The same run again, on the input the console shows, with or without.
    onChange: () => start(terminal, select.value, $('link').value ? linkFields($('link').value).get('input') : undefined,
      { focus: false, shown: true }),
    // The link of the run keeps the step it shows.
    onStep: () => { if (current) $('link').value = runLink(current); },
  });
  wireRunControls(terminal, select);
  $('edit').addEventListener('click', () => openOwn(terminal, select));
  if (params.has('source')) await openOwn(terminal, select, params.get('source'));
  if (problem !== null) {
    refuse(problem);
    texts.showAll();
    return;
  }
  start(terminal, select.value, params.get('input'), { focus: linked, shown: linked });
  // The texts load once the first run has answered, which never waits for
  // them, or after a second at most.
  Promise.race([firstRunAnswered, new Promise((resolve) => { setTimeout(resolve, 1000); })]).then(texts.showAll);
}
