// The game's sound in the browser's own audio graph: every clip is fetched compressed (sounds/),
// decoded by the browser and played by buffer sources on the browser's audio thread, so a slow
// frame never starves it. The game (app/web/web_audio.cpp) says which clip plays on which source.
//
// Sources → master gain (make-up) → limiter → speakers. Clips are fetched shortest first (the
// effects, then the music); a play asked for before its clip is decoded starts once it is, music
// where it would be by then, effects only while still on time.
'use strict';

var varkunSound = (function () {
  var AudioContextClass = self.AudioContext || self.webkitAudioContext;
  // Clips are rendered 9 dB below full scale so that several together stay clear of the top; the
  // master gives 7 dB of that back, as the desktop's limiter does, and the limiter catches peaks.
  var HEADROOM = 2.2;
  // An effect that comes later than this after it was asked for is left out.
  var EFFECT_LATE_SECONDS = 0.15;
  var FETCHES_AT_ONCE = 4;

  var context = null;
  var master = null;
  var names = [];
  var lengths = [];
  var buffers = [];
  var waiting = [];  // per clip: plays asked for before it was decoded
  var sources = {};  // the game's source → what it plays on its own channel
  var oneShots = [];
  var muted = false;
  var paused = false;
  var unlocked = false;  // a tap has come
  var stats = { decoded: 0, late: 0, missed: 0, bytes: 0, failed: 0 };
  var settle;
  var loaded = new Promise(function (resolve) { settle = resolve; });  // every clip fetched

  function makeContext() {
    if (context || !AudioContextClass) return;
    try {
      context = new AudioContextClass({ latencyHint: 'playback' });
    } catch (e) {
      context = new AudioContextClass();
    }
    master = context.createGain();
    master.gain.value = muted ? 0 : HEADROOM;
    var limiter = context.createDynamicsCompressor();
    limiter.threshold.value = -3;
    limiter.knee.value = 0;
    limiter.ratio.value = 20;
    limiter.attack.value = 0.002;
    limiter.release.value = 0.1;
    master.connect(limiter);
    limiter.connect(context.destination);
  }
  makeContext();

  function start(clip, volume, loop, offset) {
    var buffer = buffers[clip];
    var node = context.createBufferSource();
    node.buffer = buffer;
    var gain = context.createGain();
    gain.gain.value = volume;
    node.connect(gain);
    gain.connect(master);
    var length = Math.min(lengths[clip] || buffer.duration, buffer.duration);
    if (loop) {
      // The clip's own length, not the compressed file's padding.
      node.loop = true;
      node.loopStart = 0;
      node.loopEnd = length;
      node.start(0, offset % length);
    } else {
      if (offset >= length) return null;
      node.start(0, offset, length - offset);
    }
    return { node: node, gain: gain };
  }

  function silence(playing) {
    if (!playing) return;
    try {
      playing.node.stop();
    } catch (e) {}
    playing.node.disconnect();
    playing.gain.disconnect();
  }

  function now() {
    return performance.now() / 1000;
  }

  function clearWaiting(source) {
    for (var i = 0; i < waiting.length; i++) {
      if (!waiting[i]) continue;
      waiting[i] = waiting[i].filter(function (w) { return w.oneShot || w.source !== source; });
    }
  }

  function begin(w) {
    var late = now() - w.asked;
    if (w.oneShot) {
      if (late > EFFECT_LATE_SECONDS) {
        stats.missed++;
        return;
      }
      if (late > 0.02) stats.late++;
      var shot = start(w.clip, w.volume, false, 0);
      if (shot) keepOneShot(shot);
      return;
    }
    if (late > 0.02) stats.late++;
    var playing = start(w.clip, w.volume, w.loop, late);
    if (playing) sources[w.source] = playing;
  }

  function keepOneShot(shot) {
    oneShots.push(shot);
    shot.node.onended = function () {
      var i = oneShots.indexOf(shot);
      if (i >= 0) oneShots.splice(i, 1);
      shot.gain.disconnect();
    };
  }

  function decoded(clip, buffer) {
    buffers[clip] = buffer;
    stats.decoded++;
    var list = waiting[clip] || [];
    waiting[clip] = null;
    list.forEach(begin);
  }

  function decode(bytes) {
    // The older form with callbacks is the one every browser has.
    return new Promise(function (resolve, reject) {
      var p = context.decodeAudioData(bytes, resolve, reject);
      if (p && p.catch) p.catch(reject);
    });
  }

  var order = [];  // clips in the order they are fetched
  var next = 0;  // the next to fetch
  // A clip played before it was fetched goes first.
  function hurry(clip) {
    var at = order.indexOf(clip, next);
    if (at > next) {
      order.splice(at, 1);
      order.splice(next, 0, clip);
    }
  }

  function fetchAll() {
    // Shortest first (the effects, then the music): the most clips are ready soonest.
    order = names.map(function (n, i) { return i; });
    order.sort(function (a, b) { return lengths[a] - lengths[b]; });
    next = 0;
    var running = 0;
    function one() {
      if (next >= order.length) {
        if (--running === 0) settle();
        return Promise.resolve();
      }
      var clip = order[next++];
      return fetch('sounds/' + names[clip] + '.opus').then(function (r) {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.arrayBuffer();
      }).then(function (bytes) {
        stats.bytes += bytes.byteLength;
        return decode(bytes);
      }).then(function (buffer) {
        decoded(clip, buffer);
      }).catch(function (e) {
        stats.failed++;
        console.warn('varkun: the sound ' + names[clip] + ' could not be loaded: ' + e);
      }).then(one);
    }
    running = Math.min(FETCHES_AT_ONCE, order.length);
    if (running === 0) settle();
    for (var i = 0; i < running; i++) one();
  }

  return {
    get context() { return context; },
    stats: stats,
    loaded: loaded,
    clips: function (clipNames, clipLengths) {
      if (!context) return settle();
      names = clipNames;
      lengths = clipLengths;
      buffers = names.map(function () { return null; });
      waiting = names.map(function () { return []; });
      fetchAll();
    },
    play: function (source, clip, volume, loop, oneShot) {
      if (!context || clip < 0 || clip >= names.length) return;
      if (!oneShot) {
        silence(sources[source]);
        delete sources[source];
        clearWaiting(source);
      }
      var w = { source: source, clip: clip, volume: volume, loop: loop, oneShot: oneShot, asked: now() };
      if (buffers[clip]) {
        begin(w);
      } else {
        waiting[clip].push(w);
        hurry(clip);
      }
    },
    stop: function (source) {
      if (!context) return;
      silence(sources[source]);
      delete sources[source];
      clearWaiting(source);
    },
    stopAll: function () {
      if (!context) return;
      Object.keys(sources).forEach(function (s) { silence(sources[s]); });
      sources = {};
      oneShots.slice().forEach(silence);
      oneShots = [];
      waiting = waiting.map(function (w) { return w ? [] : w; });
    },
    setMuted: function (value) {
      muted = value;
      if (master) master.gain.value = muted ? 0 : HEADROOM;
    },
    setPaused: function (value) {
      paused = value;
      if (!context) return;
      if (paused) context.suspend().catch(function () {});
      else if (unlocked) context.resume().catch(function () {});
    },
    // Browsers start sound only from a tap: every tap until it runs wakes it.
    wake: function () {
      unlocked = true;
      if (context && !paused && context.state !== 'running') context.resume().catch(function () {});
    },
  };
})();
