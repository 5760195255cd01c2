'use strict';
// Keeps the game's files in the browser, so that after one visit the page loads and plays with
// no network. The network comes first, so that a newer game on the server is played as soon as
// it is there (and kept in place of the old); the kept copy answers when the network fails.
const KEPT = 'quadrake';
const FILES = ['./', 'index.html', 'quadrake.js', 'quadrake.wasm', 'quadrake.fod', 'quadrake.webmanifest',
               'quadrake-48.png', 'quadrake-192.png', 'quadrake-256.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(KEPT).then((kept) => kept.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The page's options are in its address: every address of a file is kept as the file's.
  const key = new URL(request.url);
  key.search = '';
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(KEPT).then((kept) => kept.put(key, copy)));
    }
    return response;
  }, () => caches.match(key).then((kept) => kept || Response.error())));
});
