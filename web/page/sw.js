// Keeps the page playable offline once it has loaded. Every file is kept under its own content
// hash (stamped in at build time), so a new build fetches only the files whose hash changed; and
// it is taken from the browser's own cache when that holds the right bytes, so a first visit
// downloads nothing twice.
'use strict';
var VERSION = '@VERSION@';  // changes with any file, so the browser installs a new build
var FILES = @FILES@;  // path → content hash
var CACHE = 'varkun-files';

// The page is fetched at its folder's address, as a visitor asks for it (so the browser's cache
// has it already).
function addressOf(file) {
  return file === 'index.html' ? './' : file;
}

function keyOf(file) {
  return new URL(file + '?v=' + FILES[file], self.registration.scope).href;
}

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) {
    return ('0' + b.toString(16)).slice(-2);
  }).join('');
}

// The file with the hash asked for: the browser's cached copy when it is that one, else the
// server's.
function fetchChecked(file) {
  function get(mode) {
    return fetch(addressOf(file), { cache: mode }).then(function (response) {
      if (!response.ok) throw new Error(file + ': ' + response.status);
      return response.clone().arrayBuffer().then(function (bytes) {
        return crypto.subtle.digest('SHA-256', bytes);
      }).then(function (digest) {
        return { response: response, right: hex(digest).slice(0, 16) === FILES[file] };
      });
    });
  }
  return get('force-cache').then(function (got) {
    if (got.right) return got.response;
    return get('no-cache').then(function (fresh) {
      if (!fresh.right) throw new Error(file + ' is not the file of this build');
      return fresh.response;
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(Object.keys(FILES).map(function (file) {
      var key = keyOf(file);
      return cache.match(key).then(function (hit) {
        if (hit) return null;
        return fetchChecked(file).then(function (response) { return cache.put(key, response); });
      });
    }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  var wanted = {};
  Object.keys(FILES).forEach(function (file) { wanted[keyOf(file)] = true; });
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.keys().then(function (keys) {
      return Promise.all(keys.filter(function (k) { return !wanted[k.url]; }).map(function (k) {
        return cache.delete(k);
      }));
    });
  }).then(function () {
    // Caches of the builds that kept one cache per version.
    return caches.keys().then(function (names) {
      return Promise.all(names.filter(function (n) { return n.indexOf('varkun-') === 0 && n !== CACHE; })
        .map(function (n) { return caches.delete(n); }));
    });
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  var url = new URL(event.request.url);
  var scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return;
  // The page's own address with parameters (?seed=…) is still the page.
  var file = url.pathname.slice(scope.pathname.length);
  if (file === '' || file.endsWith('/')) file = 'index.html';
  if (!FILES[file]) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(keyOf(file)).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
