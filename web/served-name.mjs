// The name a page file is served under, for a file fetched by a name made
// at run time: named after its content where the page was built with it,
// its own name otherwise (a program of one's own, the page's sources).
import servedFiles from './served-files.mjs';

export const servedName = (file) => servedFiles[file] ?? file;

// Whether the page was built with `file`, and serves it named after its
// content.
export const builtWith = (file) => Object.hasOwn(servedFiles, file);
