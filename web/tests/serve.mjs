// A plain static file server for the page (CONFRAME_PAGE_DIR), with no
// headers of its own beyond the type: the page must make itself
// cross-origin isolated, as it must behind any static server.
//
//   node tests/serve.mjs PORT
//
// servePage() runs one in the caller's process, and keeps what each
// request cost on the wire.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.mjs': 'text/javascript', '.js': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.json': 'application/json',
  '.cpp': 'text/plain; charset=utf-8',
};

// root: the folder served; cacheSeconds: how long a browser may keep each
// file, as many hosts let it (none: no cache headers at all); extra: a
// folder of the tests' own programs, served as if they stood in root.
// Each answered request is put in `served`: its path, its status and the
// bytes the server sent for it, headers included.
export function servePage({ root, port, cacheSeconds, extra }) {
  const base = path.resolve(root);
  const more = extra ? path.resolve(extra) : null;
  const fileOf = (name) => {
    const inRoot = path.join(base, name.endsWith('/') ? `${name}index.html` : name);
    if (!more || fs.existsSync(inRoot)) return inRoot.startsWith(base) ? inRoot : null;
    const inExtra = path.join(more, name);
    return inExtra.startsWith(more) && inExtra.endsWith('.wasm') ? inExtra : null;
  };
  const served = [];
  const server = http.createServer((request, response) => {
    // One request at a time on a connection: what the socket sent since this
    // one began is its answer.
    const sentBefore = request.socket.bytesWritten;
    const pathname = new URL(request.url, 'http://localhost').pathname;
    response.on('finish', () => {
      served.push({ path: pathname, status: response.statusCode, bytes: request.socket.bytesWritten - sentBefore });
    });
    let file;
    try {
      file = fileOf(decodeURIComponent(pathname));
    } catch {
      file = null;
    }
    if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const stat = fs.statSync(file);
    const cache = cacheSeconds ? { 'Cache-Control': `max-age=${cacheSeconds}`, ETag: `"${stat.size}-${Math.trunc(stat.mtimeMs)}"` } : {};
    if (cacheSeconds && request.headers['if-none-match'] === cache.ETag) {
      response.writeHead(304, cache).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream', ...cache });
    fs.createReadStream(file).pipe(response);
  });
  const listening = new Promise((resolve) => { server.listen(port, 'localhost', resolve); });
  return {
    served, listening, url: `http://localhost:${port}/`,
    close: () => new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); }),
  };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  servePage({
    root: process.env.CONFRAME_PAGE_DIR ?? '../web',
    port: Number(process.argv[2] ?? 8714),
    // CONFRAME_PAGE_CACHE=SECONDS lets a browser keep each file that long.
    cacheSeconds: process.env.CONFRAME_PAGE_CACHE,
    extra: process.env.CONFRAME_TEST_PROGRAMS || null,
  });
}
