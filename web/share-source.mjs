// A program's source in a link: deflate-raw compressed, then base64url,
// as the value of the link's `source` field (input-link.mjs), whose
// characters a link keeps as they are.

const base64url = (bytes) => btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join(''))
  .replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
const fromBase64url = (text) => Uint8Array.from(atob(text.replace(/-/g, '+').replace(/_/g, '/')), (c) => c.charCodeAt(0));

async function through(stream, bytes) {
  return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
}

export async function encodeSource(source) {
  return base64url(await through(new CompressionStream('deflate-raw'), new TextEncoder().encode(source)));
}

// The source a link's `source` field carries, or null.
export async function sourceOfField(value) {
  if (!value) return null;
  try {
    return new TextDecoder().decode(await through(new DecompressionStream('deflate-raw'), fromBase64url(value)));
  } catch {
    return null;
  }
}
