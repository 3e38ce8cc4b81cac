// Keeps the player's progress safe in this browser. One tab at a time owns it (Web Locks): the
// others play without saving and say so. Every copy of the save folder into IndexedDB is one
// transaction, so the stored progress is the old one or the new one, never half of each; a copy
// the browser refuses (a full store) is said on screen and tried again while the progress stays in
// the page. Once there is progress to keep, the next tap asks the browser to keep it for good. A
// phone turned upright holds the game while it asks to be turned back.
'use strict';

var VarkunStorage = (function () {
  // The database and records of Emscripten's IDBFS, which reads them back at start.
  var DB_NAME = '/save';
  var STORE = 'FILE_DATA';
  var DB_VERSION = 21;
  var FOLDER = '/save';
  var FIRST_RETRY_MS = 2000;
  var LAST_RETRY_MS = 60000;

  var owner = true;
  var db = null;
  var copying = false;
  var again = false;
  var failing = false;
  var retryIn = FIRST_RETRY_MS;
  var retryTimer = null;
  var stored = {};  // path -> time of change of the copy IndexedDB holds

  Module.varkunSaveCopies = 0;
  Module.varkunSaveFailures = 0;

  // A line across the top of the page for a few seconds.
  var hideTimer = null;
  function say(text, seconds) {
    var notice = document.getElementById('notice');
    if (!notice) return;
    notice.textContent = text;
    notice.classList.add('shown');
    clearTimeout(hideTimer);
    hideTimer = setTimeout(function () { notice.classList.remove('shown'); }, seconds * 1000);
  }

  // Decides, before the game starts, whether this tab owns the progress.
  function claim(decided) {
    var once = function (mine) {
      if (decided) decided(mine);
      decided = null;
    };
    if (!navigator.locks || !navigator.locks.request) return once(true);
    navigator.locks.request('varkun-progress', { ifAvailable: true }, function (lock) {
      once(lock !== null);
      // Held for as long as the page lives; the browser lets it go when the tab closes.
      if (lock) return new Promise(function () {});
    }).catch(function () { once(true); });
  }

  function openDb(done) {
    if (db) return done(null, db);
    var req;
    try {
      req = indexedDB.open(DB_NAME, DB_VERSION);
    } catch (e) {
      return done(e);
    }
    req.onupgradeneeded = function () {
      var store = req.result.objectStoreNames.contains(STORE) ? req.transaction.objectStore(STORE)
                                                              : req.result.createObjectStore(STORE);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = function () {
      db = req.result;
      db.onclose = function () { db = null; };
      done(null, db);
    };
    req.onerror = function (e) {
      e.preventDefault();
      done(req.error || new Error('IndexedDB did not open'));
    };
  }

  // The save folder as it is at this moment: the game commits within a tick, so this is whole.
  function snapshot() {
    var FS = Module.FS;
    var files = {};
    FS.readdir(FOLDER).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = FOLDER + '/' + name;
      var stat = FS.stat(path);
      if (FS.isFile(stat.mode)) files[path] = { timestamp: stat.mtime, mode: stat.mode };
    });
    return files;
  }

  function copy() {
    if (!owner || Module.varkunSaveLoaded !== true) return;
    if (copying) {
      again = true;
      return;
    }
    clearTimeout(retryTimer);
    retryTimer = null;
    copying = true;
    var files = snapshot();
    openDb(function (err) {
      if (err) return finished(err, files);
      var settled = false;
      var end = function (e) {
        if (settled) return;
        settled = true;
        finished(e, files);
      };
      var tx;
      try {
        tx = db.transaction([STORE], 'readwrite');
      } catch (e) {
        db = null;
        return end(e);
      }
      tx.oncomplete = function () { end(null); };
      // A failed put aborts the whole transaction: what is stored stays the last whole copy.
      tx.onabort = function () { end(tx.error || new Error('the copy was abandoned')); };
      try {
        var store = tx.objectStore(STORE);
        Object.keys(files).forEach(function (path) {
          var f = files[path];
          if (stored[path] === f.timestamp.getTime()) return;
          store.put({ timestamp: f.timestamp, mode: f.mode, contents: Module.FS.readFile(path) }, path);
        });
        var keys = store.getAllKeys();
        keys.onsuccess = function () {
          keys.result.forEach(function (key) {
            if (typeof key === 'string' && key.indexOf(FOLDER + '/') === 0 && !files[key]) store.delete(key);
          });
        };
      } catch (e) {
        try { tx.abort(); } catch (ignored) { /* already over */ }
        end(e);
      }
    });
  }

  function finished(err, files) {
    copying = false;
    if (err) {
      Module.varkunSaveFailures++;
      var full = err.name === 'QuotaExceededError';
      if (!failing) {
        failing = true;
        console.warn('varkun: the progress could not be stored in this browser: ' + err);
      }
      // Said again at every try that fails, so a long spell is not forgotten.
      say(full ? 'No queda lugar para guardar en este navegador: el progreso sigue acá y lo vuelvo a intentar.'
               : 'No se pudo guardar el progreso en este navegador: sigue acá y lo vuelvo a intentar.', 8);
      // Whatever changes meanwhile goes in the retry's copy.
      again = false;
      retryTimer = setTimeout(copy, retryIn);
      retryIn = Math.min(retryIn * 2, LAST_RETRY_MS);
      return;
    }
    Object.keys(files).forEach(function (path) { stored[path] = files[path].timestamp.getTime(); });
    Object.keys(stored).forEach(function (path) { if (!files[path]) delete stored[path]; });
    Module.varkunSaveCopies++;
    retryIn = FIRST_RETRY_MS;
    if (failing) {
      failing = false;
      say('Progreso guardado.', 3);
    }
    if (again) {
      again = false;
      copy();
    }
  }

  // Lasting storage, asked at the first tap once a death is stored (browsers ask the player
  // only from a gesture, and one who has a run to keep is ready to say yes).
  function askToPersist() {
    if (!owner || Module.varkunSaveCopies < 1 || typeof varkunProgress !== 'function' ||
        varkunProgress('muertesTotales') < 1) {
      return;
    }
    document.removeEventListener('touchend', askToPersist);
    document.removeEventListener('mouseup', askToPersist);
    document.removeEventListener('keydown', askToPersist);
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persisted().then(function (already) {
        if (!already) return navigator.storage.persist();
      }).catch(function () {});
    }
  }
  document.addEventListener('touchend', askToPersist, { passive: true });
  document.addEventListener('mouseup', askToPersist, { passive: true });
  document.addEventListener('keydown', askToPersist, { passive: true });

  // Upright, the page asks to turn the phone (style.css) and the game holds still behind it: the
  // game pauses as when its window loses focus, and goes on once the phone is sideways again.
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  var held = false;
  var heldAt = -1;
  function followOrientation() {
    if (!upright.matches) {
      if (held) {
        held = false;
        heldAt = -1;
        window.dispatchEvent(new FocusEvent('focus'));
      }
      return;
    }
    held = true;
    // Again whenever the game moved on since (it had not started yet, or focus came back).
    var frame = typeof varkunFrame === 'function' && Module.calledRun ? varkunFrame() : -1;
    if (frame !== heldAt) window.dispatchEvent(new FocusEvent('blur'));
    heldAt = frame;
  }
  if (upright.addEventListener) upright.addEventListener('change', followOrientation);
  setInterval(followOrientation, 200);

  // Before the game runs: the owner of the progress is decided, and the other tabs say so.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    Module.addRunDependency('varkun-owner');
    claim(function (mine) {
      owner = mine;
      Module.varkunSaveOwner = mine;
      if (!mine) say('El progreso está abierto en otra pestaña: en esta jugás sin guardar.', 10);
      Module.removeRunDependency('varkun-owner');
    });
  });

  return {
    copy: copy,
    // True while a copy asked for has not reached IndexedDB yet.
    pending: function () { return owner && (copying || again || failing); },
  };
})();
