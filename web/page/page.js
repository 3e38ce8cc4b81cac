// The page around the game: loading progress, the canvas at the game's own pixel size, the first
// tap (fullscreen, landscape, sound), no browser gestures over the game, and the service worker
// that keeps it playable offline.
'use strict';

// The loading screen says how much is left of the game's code and data (sizes stamped in at
// build time, web/tools/stamp-worker.js).
var varkunLoading = (function () {
  var SIZES = @SIZES@;  // file → [its bytes, the bytes sent for it]
  var got = { wasm: 0, data: 0 };
  var status = document.getElementById('status');
  var bar = document.getElementById('progress');
  var FILE = { wasm: 'varkun.wasm', data: 'varkun.data' };
  function show() {
    // What is still to come over the network, as the server sends it (compressed).
    var left = 0, total = 0;
    Object.keys(FILE).forEach(function (what) {
      var size = SIZES[FILE[what]];
      left += (1 - Math.min(1, got[what] / size[0])) * size[1];
      total += size[1];
    });
    bar.style.width = (100 * (1 - left / total)) + '%';
    // Argentine Spanish writes a decimal comma.
    status.textContent = left >= 50000 ? 'Cargando… faltan ' + (left / 1e6).toFixed(1).replace('.', ',') + ' MB'
                                       : 'Cargando…';
  }
  return {
    count: function (response, what) {
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (r) {
            if (r.done) {
              controller.close();
              return;
            }
            got[what] += r.value.byteLength;
            show();
            controller.enqueue(r.value);
          });
        },
      });
      return new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
    },
    dataShare: function (share) {
      got.data = share * SIZES['varkun.data'][0];
      show();
    },
    done: function () {
      document.getElementById('loading').classList.add('done');
    },
    show: show,
  };
})();
varkunLoading.show();

var Module = {
  canvas: document.getElementById('canvas'),
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  setStatus: function (text) {
    // Emscripten reports the data package as "Downloading data... (done/total)".
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) varkunLoading.dataShare(m[1] / m[2]);
  },
  // The game's code, compiled while it arrives, its bytes counted for the loading screen.
  instantiateWasm: function (imports, done) {
    var url = 'varkun.wasm';
    fetch(url, { credentials: 'same-origin' }).then(function (response) {
      var counted = response.body ? varkunLoading.count(response, 'wasm') : response;
      if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(counted, imports);
      return counted.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (result) {
      done(result.instance, result.module);
    }).catch(function (e) {
      document.getElementById('status').textContent = 'Error: ' + e;
      console.error('varkun: the game could not load: ' + e);
    });
    return {};
  },
  onRuntimeInitialized: function () {
    varkunLoading.done();
    // Without the browser's storage (some private windows) the game plays but keeps nothing.
    if (Module.varkunSaveLoaded === false) {
      var notice = document.getElementById('notice');
      notice.textContent = 'Este navegador no guarda el progreso: esta partida no queda guardada.';
      notice.classList.add('shown');
      setTimeout(function () { notice.classList.remove('shown'); }, 6000);
    }
  },
  onVarkunEnded: function (code) {
    if (code !== 0) {
      var loading = document.getElementById('loading');
      loading.classList.remove('done');
      document.getElementById('status').textContent = 'El juego no pudo seguir (' + code + ').';
    }
  },
};

(function () {
  var canvas = Module.canvas;

  // The first tap asks for the whole screen held sideways; every tap until the sound runs
  // wakes it (browsers start sound only from a tap).
  var askedFullscreen = false;
  function onTap() {
    varkunSound.wake();
    if (askedFullscreen) return;
    askedFullscreen = true;
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || document.fullscreenElement) return;
    var asked = request.call(root, { navigationUI: 'hide' });
    if (asked && asked.then) {
      asked.then(function () {
        if (screen.orientation && screen.orientation.lock) {
          screen.orientation.lock('landscape').catch(function () {});
        }
      }).catch(function () {});
    }
  }
  document.addEventListener('touchend', onTap, { passive: true });
  document.addEventListener('mouseup', onTap, { passive: true });
  document.addEventListener('keydown', onTap, { passive: true });

  // No scrolling, pinching, double-tap zoom or long-press menu over the game.
  function block(e) { e.preventDefault(); }
  document.addEventListener('touchmove', block, { passive: false });
  document.addEventListener('gesturestart', block, { passive: false });
  document.addEventListener('dblclick', block, { passive: false });
  document.addEventListener('contextmenu', block, { passive: false });
  document.addEventListener('selectstart', block, { passive: false });

  // The canvas holds the game's own pixels: SDL sizes it at its CSS size times the device pixel
  // ratio it reads, so it reads the ratio that makes one canvas pixel a whole number of device
  // pixels, as many as fit 640x360 on the screen. The browser scales it up without smoothing.
  var VIEW_W = 640, VIEW_H = 360;
  var ratioProperty = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
                      Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
  function deviceRatio() {
    var r = ratioProperty && ratioProperty.get ? ratioProperty.get.call(window) : 1;
    return r > 0 ? r : 1;
  }
  var canvasRatio = deviceRatio();
  function fit() {
    var ratio = deviceRatio();
    var w = window.innerWidth, h = window.innerHeight;
    var scale = Math.max(1, Math.floor(Math.min(w * ratio / VIEW_W, h * ratio / VIEW_H)));
    var cw = Math.floor(w * ratio / scale), ch = Math.floor(h * ratio / scale);
    canvasRatio = ratio / scale;
    // Rounded up to the layout's 1/64 px, so SDL's product is never a pixel short.
    var cssW = Math.ceil(cw / canvasRatio * 64) / 64, cssH = Math.ceil(ch / canvasRatio * 64) / 64;
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    canvas.style.left = Math.floor((w - cssW) / 2 * ratio) / ratio + 'px';
    canvas.style.top = Math.floor((h - cssH) / 2 * ratio) / ratio + 'px';
  }
  if (ratioProperty && ratioProperty.get) {
    Object.defineProperty(window, 'devicePixelRatio', { get: function () { return canvasRatio; }, configurable: true });
  }
  fit();
  // Registered before SDL's own, so it is sized anew when SDL reads it.
  window.addEventListener('resize', fit);

  // The game follows the canvas's size; keep it focused for the keyboard.
  canvas.addEventListener('pointerdown', function () { canvas.focus(); });

  // The progress is copied to storage after every change; once more as the page goes away.
  function keepProgress() {
    if (Module.calledRun && Module.varkunCopySave) Module.varkunCopySave();
  }
  window.addEventListener('pagehide', keepProgress);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') keepProgress();
  });

  window.addEventListener('error', function (e) {
    document.getElementById('status').textContent = 'Error: ' + e.message;
  });

  var params = new URLSearchParams(location.search);
  if ('serviceWorker' in navigator && window.isSecureContext && params.get('sw') !== '0') {
    // Once the game and its sounds are in, so the worker finds them in the browser's cache
    // rather than downloading them beside the page.
    varkunSound.loaded.then(function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('varkun: no offline copy: ' + e);
      });
    });
  }
})();
