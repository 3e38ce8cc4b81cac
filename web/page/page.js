// The page around the game: loading progress, the first tap (fullscreen, landscape, sound), no
// browser gestures over the game, and the service worker that keeps it playable offline.
'use strict';

var Module = {
  canvas: document.getElementById('canvas'),
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  setStatus: function (text) {
    // Emscripten reports the download as "Downloading data... (done/total)".
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) document.getElementById('progress').style.width = (100 * m[1] / m[2]) + '%';
  },
  onRuntimeInitialized: function () {
    document.getElementById('loading').classList.add('done');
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
    var sdl = Module.SDL2;
    var audio = sdl && sdl.audioContext;
    if (audio && audio.state !== 'running') audio.resume();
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
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('varkun: no offline copy: ' + e);
      });
    });
  }
})();
