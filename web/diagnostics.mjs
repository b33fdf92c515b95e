// The compiler's and the linker's words on a program of one's own, as
// marks at its lines and columns, said in the program's terms where they
// speak of the frame's insides.
export const SOURCE_FILE = 'program.cpp';
const LINE = /^(.+?):(\d+):(\d+): (fatal error|error|warning|note): (.*)$/;
const UNDEFINED = /undefined symbol: (\S+)/;

// What a program on the frame uses in the place of the host's own calls.
const INSTEAD = {
  printf: 'print', puts: 'print', putchar: 'print', cout: 'print', fprintf: 'print', putc: 'print',
  scanf: 'scan', gets: 'scan', getchar: 'scan', cin: 'scan', fgets: 'scan', getc: 'scan',
};
const FRAME_HAS = 'A program on the frame uses Int, Char and Single, scan, print, fabs and sqrt.';

function insteadOf(name) {
  const use = INSTEAD[name];
  if (!use) return `${name} is not part of the frame. ${FRAME_HAS}`;
  return `${name} is the host's, not the console's: use ${use}, as in ${use === 'print' ? 'print("%d\\n", x)' : 'scan("%d", &x)'}.`;
}

// The diagnostics in groups: each error or warning with the notes after it.
function groups(text) {
  const found = [];
  for (const line of text.split('\n')) {
    const m = LINE.exec(line);
    if (m) {
      const entry = { file: m[1], line: Number(m[2]), column: Number(m[3]), severity: m[4], message: m[5] };
      if (entry.severity === 'note' && found.length > 0) found.at(-1).notes.push(entry);
      else if (entry.severity !== 'note') found.push({ ...entry, notes: [] });
    } else if (UNDEFINED.test(line)) {
      found.push({ file: null, line: 0, column: 0, severity: 'error', message: line.replace(/^wasm-ld: error: [^:]*: /, ''), notes: [] });
    }
  }
  return found;
}

const KIND = [
  [/^(conframe::)?Int$/, 'integer'], [/^(conframe::)?Char$/, 'character'],
  [/^(const )?char( \*|\[\d*\])$/, 'text'], [/^(conframe::)?(Single|Double|Ext)$/, 'real'],
];
const kindOf = (type) => (KIND.find(([pattern]) => pattern.test(type)) ?? [null, 'other'])[1];
const TAKES = {
  write: { d: ['integer', 'character'], c: ['integer', 'character'], s: ['text'], f: ['real'] },
  read: { d: ['integer'], c: ['character'], f: ['real'] },
};
const WANTS = {
  write: { d: 'an Int or a Char', c: 'an Int or a Char', s: 'a text in quotes', f: 'a real (a Single, or reals computed)' },
  read: { d: "an Int's address (&x)", c: "a Char's address (&c)", f: "a Single's address (&x)" },
};

// Splits "a, b, c)" at its top-level commas, up to the closing parenthesis.
function argumentTexts(text) {
  const out = [];
  let depth = 0;
  let current = '';
  for (const ch of text) {
    if (depth === 0 && (ch === ',' || ch === ')')) {
      if (current.trim()) out.push(current.trim());
      current = '';
      if (ch === ')') break;
      continue;
    }
    if ('([{'.includes(ch)) depth += 1;
    if (')]}'.includes(ch)) depth -= 1;
    current += ch;
  }
  return out;
}

// Which directive of `format` does not fit which argument, walked as the
// frame's check walks it.
export function formatProblem(format, types, names, mode) {
  const directive = /%(\d*)(\.(\d*))?(.?)/g;
  let arg = 0;
  for (const m of format.matchAll(directive)) {
    const [whole, width, dot, precision, letter] = m;
    if (letter === '%' && !width && !dot) continue;
    const plain = !width && !dot;
    if (!(letter in TAKES[mode]) || (letter !== 'f' && !plain) || (dot && precision === '')
      || (mode === 'read' && !plain)) {
      return `"${whole}" is no ${mode === 'read' ? 'read' : 'write'} directive of the console: `
        + (mode === 'read' ? 'scan takes %d, %c and %f, without width or precision.'
          : 'print takes %d, %c, %s and %w.pf (a width and a precision only with f).');
    }
    if (mode === 'write' && letter === 'f' && precision === undefined) {
      return `"${whole}" needs a precision: write it as "%.2f" or "%8.4f".`;
    }
    if (arg >= types.length) return `"${whole}" has no argument left to take: add ${WANTS[mode][letter]} after the format.`;
    if (!TAKES[mode][letter].includes(kindOf(types[arg]))) {
      const name = names[arg] ? `${names[arg]}, ` : '';
      return `"${whole}" does not fit argument ${arg + 1} (${name}${types[arg].replace(/^conframe::/, '')}): `
        + `"${whole}" takes ${WANTS[mode][letter]}.`;
    }
    arg += 1;
  }
  if (arg < types.length) {
    return `argument ${arg + 1} (${names[arg] ?? types[arg]}) has no directive in "${format}" to take it.`;
  }
  return null;
}

// The frame's check of a format (checked_format, or located_format in the
// explain build, which also carries the call's place).
const CHECKED = /(?:checked|located)_format<(true|false)((?:, [^>]*(?:<[^>]*>)?)*)>::\w+<[^>]*>' is not a constant expression/;
const IN_CALL = /in call to '\w+_format<[^>]*>\((".*?")(?:, \{[^}]*\})?\)'/;
const UNDEFINED_TEMPLATE = /implicit instantiation of undefined template 'conframe::detail::(write_arg|read_target)<(.+)>'/;

// The arguments after the format at the call that starts at `column`.
function namesAt(source, line, column) {
  const text = source.split('\n').slice(line - 1).join('\n').slice(column - 1);
  const literal = /^"(?:[^"\\]|\\.)*"/.exec(text);
  return literal ? argumentTexts(text.slice(literal[0].length).replace(/^\s*,/, '')) : [];
}

function inProgramTerms(group, source) {
  const checked = CHECKED.exec(group.message);
  if (checked) {
    const mode = checked[1] === 'true' ? 'read' : 'write';
    const types = checked[2].split(/, (?![^<]*>)/).map((t) => t.trim()).filter(Boolean);
    const call = group.notes.map((n) => IN_CALL.exec(n.message)).find(Boolean);
    const format = call ? JSON.parse(call[1]) : null;
    if (types.some((t) => kindOf(t) === 'other')) return null; // said by the undefined template's message
    const problem = format === null ? null : formatProblem(format, types, namesAt(source, group.line, group.column), mode);
    if (problem) return `The format does not match its arguments: ${problem}`;
  }
  const undefinedTemplate = UNDEFINED_TEMPLATE.exec(group.message);
  if (undefinedTemplate) {
    const [, which, type] = undefinedTemplate;
    const verb = which === 'write_arg' ? 'print cannot write' : 'scan cannot read into';
    const hint = /^(unsigned |signed )?(int|short|long|long long)$/.test(type) ? ' The console\'s integer is Int (16 bits): declare it as Int.'
      : /^(float|double|long double)$/.test(type) ? ' The console\'s real is Single: declare it as Single.'
        : /^(unsigned |signed )?char$/.test(type) ? ' The console\'s character is Char.' : ` ${FRAME_HAS}`;
    return `${verb} ${/^[aeiou]/.test(type) ? 'an' : 'a'} ${type}.${hint}`;
  }
  const undeclared = /use of undeclared identifier '(\w+)'/.exec(group.message);
  if (undeclared && INSTEAD[undeclared[1]]) return insteadOf(undeclared[1]);
  const symbol = /^undefined symbol: (\S+)/.exec(group.message);
  if (symbol) return insteadOf(symbol[1]);
  return group.message.replace(/conframe::detail::/g, '').replace(/conframe::/g, '');
}

// Where the program itself stands in a group: the error's own place, or
// the first note in the program (an instantiation requested there), or,
// for a link error, the first use of the missing name.
function placeOf(group, source) {
  if (group.file === SOURCE_FILE) return group;
  const note = group.notes.find((n) => n.file === SOURCE_FILE);
  if (note) return note;
  const symbol = /undefined symbol: (\S+)/.exec(group.message);
  if (symbol) {
    const lines = source.split('\n');
    const at = lines.findIndex((l) => new RegExp(`\\b${symbol[1]}\\b`).test(l));
    if (at >= 0) return { line: at + 1, column: lines[at].search(new RegExp(`\\b${symbol[1]}\\b`)) + 1 };
  }
  return { line: 1, column: 1 };
}

// [{ line, column, severity, message, compiler }], one per line and
// message, errors first.
export function diagnosticsOf(text, source) {
  const seen = new Set();
  const out = [];
  for (const group of groups(text)) {
    const message = inProgramTerms(group, source);
    if (message === null) continue;
    const { line, column } = placeOf(group, source);
    const key = `${line}:${message}`;
    if (seen.has(key)) continue;
    seen.add(key);
    out.push({ line, column, severity: group.severity === 'warning' ? 'warning' : 'error', message, compiler: group.message });
  }
  return out.sort((a, b) => (a.severity === b.severity ? a.line - b.line : a.severity === 'error' ? -1 : 1));
}
