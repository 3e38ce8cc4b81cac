// Measures the browser build in headless Chromium as a phone (844x390 CSS px, 3 device px each,
// touch), served as scripts/web --serve serves it:
//   - a first visit over a phone's network (1.6 Mbps, 150 ms) with the processor 4x and 1x
//     slower: when the first picture and the game's first frame come, what the loading screen
//     said, every byte sent (service worker included), the main thread's long tasks;
//   - animation and simulation frames over ten seconds of play at device scale 3 and 1;
//   - a minute of play at 4x and 1x: the audio output's underruns (the browser's own count) and
//     the tab's memory (its renderer and GPU processes).
// VARKUN_WEB_PAGE picks the built page (another build's, to compare).
//   NODE_PATH=build-web/test-node/node_modules node tests/web/measure.js
'use strict';
const fs = require('fs');
const { chromium } = require('playwright-core');
const { serve, launchPhone } = require('./server');

const NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const PLAY_SECONDS = Number(process.env.VARKUN_MEASURE_PLAY_SECONDS || 60);

// What the page records from its first moment: long tasks, paints, the loading screen's texts.
function recorder() {
  self.varkunMeasure = { longTasks: [], paints: {}, statuses: [] };
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) varkunMeasure.longTasks.push(e.duration);
  }).observe({ type: 'longtask', buffered: true });
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) varkunMeasure.paints[e.name] = e.startTime;
  }).observe({ type: 'paint', buffered: true });
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) varkunMeasure.paints.largest = e.startTime;
  }).observe({ type: 'largest-contentful-paint', buffered: true });
  // Sound fed from the main thread (an older build's ScriptProcessorNode): its callbacks, and
  // those that came more than two buffers after the one before.
  const times = [];
  let bufferMs = 0;
  if (self.AudioContext && AudioContext.prototype.createScriptProcessor) {
    const create = AudioContext.prototype.createScriptProcessor;
    AudioContext.prototype.createScriptProcessor = function (size, ...rest) {
      const node = create.call(this, size, ...rest);
      bufferMs = (node.bufferSize / this.sampleRate) * 1000;
      node.addEventListener('audioprocess', () => times.push(performance.now()));
      return node;
    };
  }
  varkunMeasure.soundCallbacks = () => {
    const recent = times.filter((t) => t > varkunMeasure.playStart);
    const gaps = recent.slice(1).map((t, i) => t - recent[i]);
    return { count: recent.length, gaps: gaps.filter((g) => g > 2 * bufferMs).length, worst: Math.max(0, ...gaps) };
  };
  document.addEventListener('DOMContentLoaded', () => {
    const status = document.getElementById('status');
    if (!status) return;
    const note = () => {
      const t = status.textContent;
      if (varkunMeasure.statuses[varkunMeasure.statuses.length - 1] !== t) varkunMeasure.statuses.push(t);
    };
    note();
    new MutationObserver(note).observe(status, { childList: true, characterData: true, subtree: true });
  });
}

async function open({ dpr = 3, cpu = 1, network = false, query }) {
  const server = await serve();
  const { browser, context } = await launchPhone(chromium, undefined, dpr);
  await context.addInitScript(recorder);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (network) await cdp.send('Network.emulateNetworkConditions', NETWORK);
  if (cpu !== 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  // Evaluated as the page's own script would, not as a tap (see page.test.js).
  const evaluate = async (expression) => {
    const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(expression + ': ' + JSON.stringify(exceptionDetails));
    return result.value;
  };
  const waitFor = async (expression, timeout) => {
    const start = Date.now();
    for (;;) {
      const value = await evaluate(expression).catch(() => undefined);
      if (value) return value;
      if (Date.now() - start > timeout) throw new Error(`timed out waiting for ${expression}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  };
  const tap = (share) => {
    const size = page.viewportSize();
    return page.touchscreen.tap(size.width * share, size.height / 2).catch(() => {});
  };
  const close = async () => {
    await browser.close();
    await server.close();
  };
  return { server, browser, page, cdp, evaluate, waitFor, tap, close, started: Date.now() };
}

const GAME_RUNS = "typeof varkunFrame === 'function' && Module.calledRun && varkunFrame() > 0";
// The page's sound, this build's (its own audio graph) or an older one's (SDL's).
const AUDIO = "(self.varkunSound ? varkunSound.context : (Module.SDL2 && Module.SDL2.audioContext))";

async function firstVisit(cpu) {
  const s = await open({ cpu, network: true, query: '' });
  try {
    await s.page.goto(s.server.url, { waitUntil: 'commit' });
    await s.waitFor(GAME_RUNS, 300000);
    const firstFrame = Date.now() - s.started;
    await s.tap(0.5);  // as a player does, which lets the sound start
    // Everything in: the sounds decoded and the offline copy made.
    await s.waitFor("(!self.varkunSound || varkunSound.loaded.then(() => true)) && navigator.serviceWorker && " +
                    "navigator.serviceWorker.ready.then((r) => !!r.active)", 300000);
    const allIn = Date.now() - s.started;
    let sent = s.server.sent();
    for (;;) {  // until nothing more arrives for two seconds
      await new Promise((r) => setTimeout(r, 2000));
      if (s.server.sent() === sent) break;
      sent = s.server.sent();
    }
    const m = await s.evaluate('varkunMeasure');
    // A second visit, from the offline copy.
    await s.page.reload({ waitUntil: 'commit' });
    await s.waitFor(GAME_RUNS, 120000);
    await new Promise((r) => setTimeout(r, 3000));
    const revisit = s.server.sent() - sent;
    const long = m.longTasks.slice().sort((a, b) => b - a);
    console.log(`first visit, CPU ${cpu}x, 1.6 Mbps / 150 ms:`);
    console.log(`  first picture ${(m.paints['first-contentful-paint'] / 1000).toFixed(2)} s, ` +
                `largest ${(m.paints.largest / 1000).toFixed(2)} s; the game's first frame ${(firstFrame / 1000).toFixed(1)} s; ` +
                `everything in (sounds, offline copy) ${(allIn / 1000).toFixed(1)} s`);
    console.log(`  sent ${(sent / 1e6).toFixed(2)} MB in all, service worker included; ${(revisit / 1e3).toFixed(1)} kB on a second visit`);
    console.log(`  main-thread tasks over 50 ms: ${long.length}, over 200 ms: ${long.filter((d) => d > 200).length}, ` +
                `longest ${long.length ? long[0].toFixed(0) : 0} ms (${long.slice(0, 5).map((d) => d.toFixed(0)).join(', ')})`);
    const said = m.statuses.filter((t, i) => i < 3 || i === m.statuses.length - 1);
    console.log(`  the loading screen said: ${said.map((t) => JSON.stringify(t)).join(' … ')}`);
  } finally {
    await s.close();
  }
}

async function frames(dpr) {
  const s = await open({ dpr, query: '?scene=juego&sw=0' });
  try {
    await s.page.goto(s.server.url + '?scene=juego&sw=0');
    await s.waitFor(GAME_RUNS, 60000);
    await s.tap(0.45);
    const jumps = setInterval(() => s.tap(0.85), 700);
    const result = await s.evaluate(`new Promise((resolve) => {
      const times = [];
      const frame0 = varkunFrame();
      const step = (t) => {
        times.push(t);
        if (t - times[0] < 10000) return requestAnimationFrame(step);
        const gaps = times.slice(1).map((v, i) => v - times[i]).sort((a, b) => a - b);
        const c = Module.canvas;
        resolve({ seconds: (t - times[0]) / 1000, animationFrames: times.length - 1,
                  simulationFrames: varkunFrame() - frame0, medianGap: gaps[gaps.length >> 1],
                  worstGap: gaps[gaps.length - 1], canvas: c.width + 'x' + c.height });
      };
      requestAnimationFrame(step);
    })`);
    clearInterval(jumps);
    console.log(`device scale ${dpr} (canvas ${result.canvas}): ${(result.animationFrames / result.seconds).toFixed(1)} ` +
                `animation frames a second (median gap ${result.medianGap.toFixed(1)} ms, worst ${result.worstGap.toFixed(1)} ms), ` +
                `${(result.simulationFrames / result.seconds).toFixed(1)} simulation frames a second`);
    return result.animationFrames / result.seconds;
  } finally {
    await s.close();
  }
}

function residentMB(pid) {
  try {
    const m = /VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) / 1024 : 0;
  } catch (e) {
    return 0;
  }
}

async function tabMemory(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  // The page's renderer is the busy one (others hold blank pages the harness opens).
  const renderer = processInfo.filter((p) => p.type === 'renderer').sort((a, b) => b.cpuTime - a.cpuTime)[0];
  const gpu = processInfo.filter((p) => /^gpu$/i.test(p.type)).reduce((t, p) => t + residentMB(p.id), 0);
  return { renderer: renderer ? residentMB(renderer.id) : 0, gpu };
}

async function play(cpu) {
  const s = await open({ cpu, query: '?scene=juego&sw=0' });
  try {
    await s.page.goto(s.server.url + '?scene=juego&sw=0');
    await s.waitFor(GAME_RUNS, 120000);
    await s.tap(0.45);
    await s.waitFor(`${AUDIO} && ${AUDIO}.state === 'running'`, 20000);
    const before = await s.evaluate(`${AUDIO}.playbackStats ? ${AUDIO}.playbackStats.toJSON() : null`);
    await s.evaluate('varkunMeasure.playStart = performance.now()');
    const jumps = setInterval(() => s.tap(0.85), 700);
    const heap = [];
    for (let t = 0; t < PLAY_SECONDS; t += 5) {
      await new Promise((r) => setTimeout(r, 5000));
      heap.push(await tabMemory(s.browser));
    }
    clearInterval(jumps);
    const after = await s.evaluate(`${AUDIO}.playbackStats ? ${AUDIO}.playbackStats.toJSON() : null`);
    const sound = await s.evaluate('self.varkunSound ? varkunSound.stats : null');
    const callbacks = await s.evaluate('varkunMeasure.soundCallbacks()');
    const peak = heap.reduce((p, m) => (m.renderer + m.gpu > p.renderer + p.gpu ? m : p), heap[0]);
    const last = heap[heap.length - 1];
    console.log(`${PLAY_SECONDS} s of play, CPU ${cpu}x:`);
    if (before && after) {
      console.log(`  audio underruns ${after.underrunEvents - before.underrunEvents} ` +
                  `(${((after.underrunDuration - before.underrunDuration) * 1000).toFixed(0)} ms) ` +
                  `over ${(after.totalDuration - before.totalDuration).toFixed(0)} s of output`);
    }
    if (sound) console.log(`  plays that waited for their clip ${sound.late}, effects left out ${sound.missed}`);
    console.log(`  main-thread sound callbacks ${callbacks.count}, gaps over two buffers ${callbacks.gaps} ` +
                `(worst ${callbacks.worst.toFixed(0)} ms)`);
    console.log(`  tab memory: the page's renderer ${last.renderer.toFixed(0)} MB + GPU ${last.gpu.toFixed(0)} MB at the end, ` +
                `peak ${(peak.renderer + peak.gpu).toFixed(0)} MB`);
  } finally {
    await s.close();
  }
}

(async () => {
  const only = process.env.VARKUN_MEASURE_ONLY;  // e.g. "visit,frames,play"
  const want = (what) => !only || only.split(',').includes(what);
  if (want('visit')) {
    await firstVisit(4);
    await firstVisit(1);
  }
  if (want('frames')) {
    const three = await frames(3);
    const one = await frames(1);
    console.log(`device scale 3 draws ${(100 * three / one).toFixed(0)} % of scale 1's animation frames`);
  }
  if (want('play')) {
    await play(1);
    await play(4);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
