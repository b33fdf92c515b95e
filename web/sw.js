// Serves the page's own files with the headers that make it cross-origin
// isolated, which a shared buffer between the page and its worker needs,
// from any static file server, and keeps a copy of each so that the page
// opens again where the network fails (a classroom, a train).
//
// A file named after its content (name.<hash>.ext) never changes: once
// kept it is answered from the copy, and never asked of the server again.
// Any other file (the page itself, a program of one's own) is asked of the
// server each time, so that a changed page reaches the next load however
// long the server lets files be cached; its copy answers only when the
// server cannot be reached.
const NAMED_AFTER_CONTENT = /\.[0-9a-f]{10}\.[^./]+$/;
// Other parts of the page keep caches of their own, under other names, and
// fetch what they keep with `cache: 'no-store'`.
const KEPT = 'conframe-page';

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

function isolated(response) {
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

// The page's address, whatever its query says, is one file: index.html.
const keyOf = (request) => {
  const url = new URL(request.url);
  return request.mode === 'navigate' ? `${url.origin}${url.pathname}` : request.url;
};

// The other versions of a file named after its content go once a new one
// is kept: a page deployed anew no longer asks for them.
async function dropOtherVersions(cache, url) {
  const stem = url.replace(NAMED_AFTER_CONTENT, '');
  const extension = url.slice(url.lastIndexOf('.'));
  for (const request of await cache.keys()) {
    const other = request.url;
    if (other !== url && NAMED_AFTER_CONTENT.test(other) && other.replace(NAMED_AFTER_CONTENT, '') === stem
      && other.endsWith(extension)) await cache.delete(request);
  }
}

async function keep(key, response, lasting) {
  const cache = await caches.open(KEPT);
  await cache.put(key, response);
  if (lasting) await dropOtherVersions(cache, key);
}

async function answer(event, lasting) {
  const { request } = event;
  const key = keyOf(request);
  if (lasting) {
    const copy = await caches.match(key, { cacheName: KEPT });
    if (copy) return copy;
  }
  let response;
  try {
    response = await fetch(request, lasting ? {} : { cache: 'no-cache' });
  } catch (failure) {
    const copy = await caches.match(key, { cacheName: KEPT });
    if (copy) return copy;
    throw failure;
  }
  if (response.status === 0) return response;
  const served = isolated(response);
  // A request that asks not to be stored belongs to a part of the page
  // that keeps its own copy (the compiler's, in its own cache).
  if (response.status === 200 && request.cache !== 'no-store') event.waitUntil(keep(key, served.clone(), lasting));
  return served;
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) {
    event.respondWith(fetch(request).then((response) => (response.status === 0 ? response : isolated(response))));
    return;
  }
  event.respondWith(answer(event, NAMED_AFTER_CONTENT.test(url.pathname)));
});
