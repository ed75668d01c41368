// Offline play: keeps this build's files in a cache named after the build and answers the
// page's requests from it. A new build has a new version, so the browser installs this
// worker again: it fills a new cache and deletes the older ones once it takes over.
'use strict';
const VERSION = '@KESTRONY_SITE_VERSION@';
const FILES = @KESTRONY_SITE_FILES@;
const PREFIX = 'kestrony-site-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Revalidated with the server, so that no file of an older build slips in.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })));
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

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's options ride in its query (?seed=...): the same file answers.
    const hit = await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    try {
      return await fetch(request);
    } catch (error) {
      // Offline, an address of the page's that is not kept (index.html?x, a bookmark) opens the game.
      const page = request.mode === 'navigate' ? await cache.match('./') : undefined;
      if (page) return page;
      throw error;
    }
  })());
});
