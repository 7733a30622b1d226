// Keeps the game's files so that it starts without a network. The network is asked first, so a new
// build reaches players as soon as they are online; the kept copy answers when it cannot be reached.
"use strict";
const CACHE = "coaster-drive-v1";
const FILES = ["./", "index.html", "page.js", "page.css", "manifest.webmanifest", "icon-192.png", "icon-512.png",
               "coaster.js", "coaster.wasm", "coaster.data", "coaster.worker.js"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The game's threads need a cross-origin isolated page; a host that cannot send these headers still
// gets them through the worker.
function isolated(response) {
  if (!response || response.status === 0 || response.type === "opaque") return response;
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((c) => c.put(request, copy));
        }
        return isolated(response);
      })
      .catch(() => caches.match(request, { ignoreSearch: true }).then((hit) => isolated(hit) ||
        new Response("offline", { status: 503 }))));
});
