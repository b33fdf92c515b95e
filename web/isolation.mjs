// The page's first module. The worker blocks on memory it shares with the
// page, which the browser allows only in a cross-origin isolated page. A
// static server sends no such headers, so a service worker adds them; it
// starts controlling the page from the next load on. Until then the page
// loads nothing else: whatever it fetched would be fetched again.
const RELOADED = 'conframe-isolation-reload';
const FIRST_NAVIGATION = 'conframe-first-navigation';

// Why the page cannot be isolated ('unsupported': no service worker can
// run here; 'ineffective': one ran and the page is still not isolated), or
// null where it is.
async function isolation() {
  if (self.crossOriginIsolated) {
    sessionStorage.removeItem(RELOADED);
    return null;
  }
  if (!window.isSecureContext || !('serviceWorker' in navigator)) return 'unsupported';
  if (sessionStorage.getItem(RELOADED)) {
    sessionStorage.removeItem(RELOADED);
    return 'ineffective';
  }
  let registration;
  try {
    registration = await navigator.serviceWorker.register('sw.js');
  } catch {
    registration = undefined;
  }
  if (!registration) return 'unsupported';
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

// When the page's first navigation began, before the reload isolation
// may have taken.
function firstNavigation() {
  const origin = Number(sessionStorage.getItem(FIRST_NAVIGATION) ?? performance.timeOrigin);
  sessionStorage.removeItem(FIRST_NAVIGATION);
  return origin;
}

const problem = await isolation();
const navigated = firstNavigation();
const { main } = await import('./console.mjs');
main(problem, navigated);
