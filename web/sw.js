// Offline play: keeps this build's files in a cache named after the build and answers the
// page's requests from it. A new build has a new version, so the browser installs this
// worker again: it fills a new cache and deletes the older ones once it takes over.
//
// Each file is downloaded once. On a first visit the page waits for this worker before it
// loads the game, so index.js, index.wasm and index.data come through here and are kept on
// the way; only what the browser fetched before (the page itself) is fetched again. A new
// build, with the old one kept, fetches all its files at install, as no page has them yet.
// A copy is kept only when its SHA-256 is this build's, so no file of another build (from an
// HTTP cache, or a server updated meanwhile) slips in.
'use strict';
const VERSION = '@KESTRONY_SITE_VERSION@';
const DIGESTS = @KESTRONY_SITE_FILES@;
const PREFIX = 'kestrony-site-';
const CACHE = PREFIX + VERSION;
const SCOPE = new URL(self.registration.scope);
const PAGE = 'index.html';  // also kept as the scope's root, './'

const own = (name) => Object.prototype.hasOwnProperty.call(DIGESTS, name);
const address = (file) => new URL(file, SCOPE).href;

// The site's file an address names (the scope's root is the page), or null.
function siteFile(url) {
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return null;
  const name = url.pathname.slice(SCOPE.pathname.length) || PAGE;
  return own(name) ? name : null;
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Files being kept from responses on their way to the page: a fill waits for them.
const keeping = new Map();

// Keeps a response when it is this build's copy of the file; true when kept.
function keep(cache, file, response) {
  const done = (async () => {
    if (!response.ok) return false;
    const bytes = await response.arrayBuffer();
    if ((await sha256(bytes)) !== DIGESTS[file]) return false;
    const copy = () => new Response(bytes, { status: 200, statusText: 'OK', headers: response.headers });
    await cache.put(address(file), copy());
    if (file === PAGE) await cache.put(address('./'), copy());
    return true;
  })().catch(() => false);
  keeping.set(file, done);
  done.then(() => { if (keeping.get(file) === done) keeping.delete(file); });
  return done;
}

// Fetches the files the cache lacks (revalidated with the server); fails naming one that
// cannot be had in this build's version.
async function fill(cache, files) {
  await Promise.all(files.map(async (file) => {
    if (keeping.has(file)) await keeping.get(file);
    if (await cache.match(address(file))) return;
    const response = await fetch(new Request(address(file), { cache: 'no-cache' }));
    if (!(await keep(cache, file, response)))
      throw new Error(`${file}: the server has no copy of build ${VERSION} (HTTP ${response.status})`);
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const update = !!self.registration.active;
    await fill(cache, update ? Object.keys(DIGESTS) : [PAGE]);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page has started: whatever did not come through here (it loaded before this worker
// was ready, or a copy was not this build's) is fetched now.
self.addEventListener('message', (event) => {
  if (event.data !== 'keep-all') return;
  event.waitUntil(caches.open(CACHE).then((cache) => fill(cache, Object.keys(DIGESTS))).catch((error) => {
    console.warn(`offline play incomplete: ${error && error.message ? error.message : error}`);
  }));
});

const offlineMessage = (url) => new Response(
  `Kestrony is offline, and ${url.pathname} is not kept for offline play.\n`,
  { status: 503, statusText: 'Offline', headers: { 'Content-Type': 'text/plain; charset=utf-8' } });

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return;
  // The game server's answers (kestrony-server serving the page) are the network's alone.
  if (url.pathname.startsWith('/v1/')) return;
  const file = siteFile(url);
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's options ride in its query (?seed=...): the same file answers.
    if (file) {
      const hit = await cache.match(address(file));
      if (hit) return hit;
    }
    let response;
    try {
      response = await fetch(request);
    } catch (error) {
      // Offline, any other address under the scope (a bookmark of /play/level) opens the game
      // at the scope's root, where the page's relative addresses hold; the rest is a message.
      if (request.mode === 'navigate' && (await cache.match(address('./'))))
        return Response.redirect(address('./') + url.search, 302);
      return offlineMessage(url);
    }
    if (file) event.waitUntil(keep(cache, file, response.clone()));
    return response;
  })());
});
