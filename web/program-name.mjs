// The name a link gives for its program, judged before anything runs: a
// program's name is a lower-case word, which is also how its file is named.
// Anything else is answered in words and never run.
import { builtWith, servedName } from './served-name.mjs';

const WELL_FORMED = /^[a-z][a-z0-9_]{0,31}$/;
const SHOWN_LENGTH = 40;

// The file a program is served from.
export const programFile = (name) => servedName(`${name}.wasm`);
// Whether the page was built with the program (not one of one's own).
export const programListed = (name) => builtWith(`${name}.wasm`);

// A control or format character (a line break, a right-to-left override,
// a joiner) or a line or paragraph separator: each would act on the
// message around it rather than show.
const INVISIBLE = /[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/u;

// At most SHOWN_LENGTH characters of a name, every invisible one shown as
// U+FFFD, so that no name can stretch the page, break its lines or turn the
// message around.
function shown(name) {
  const characters = Array.from(name, (ch) => (INVISIBLE.test(ch) ? '\ufffd' : ch));
  return characters.length > SHOWN_LENGTH ? `${characters.slice(0, SHOWN_LENGTH).join('')}…` : characters.join('');
}

// Why `name` cannot be run, in words, or null where it is a well-formed
// name (whether a program of that name is here, only fetching tells).
export function nameProblem(name, programs) {
  if (WELL_FORMED.test(name)) return null;
  if (name === '') return 'The link names no program: choose one from the list.';
  const meant = programs.find((program) => name.toLowerCase().replace(/\.wasm$/, '') === program);
  const hint = meant ? ` Did you mean ${meant}?` : ' Choose one from the list.';
  return `“${shown(name)}” is not a program's name: names are lower-case letters, digits and _.${hint}`;
}
