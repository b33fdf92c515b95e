// A program's source in a link: deflate-raw compressed, then base64url,
// as the value of `source` after the link's `#`.
export const SOURCE_LINK_ROOM = 6000;

const base64url = (bytes) => btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join(''))
  .replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
const fromBase64url = (text) => Uint8Array.from(atob(text.replace(/-/g, '+').replace(/_/g, '/')), (c) => c.charCodeAt(0));

async function through(stream, bytes) {
  return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
}

export async function encodeSource(source) {
  return base64url(await through(new CompressionStream('deflate-raw'), new TextEncoder().encode(source)));
}

// The source a link's fragment carries, or null.
export async function sourceOfFragment(fragment) {
  const value = new URLSearchParams(fragment.replace(/^#/, '')).get('source');
  if (!value) return null;
  try {
    return new TextDecoder().decode(await through(new DecompressionStream('deflate-raw'), fromBase64url(value)));
  } catch {
    return null;
  }
}
