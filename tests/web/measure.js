// Measures the browser build in headless Chromium as a phone: the download, how fast the first
// picture comes, and the frame rate of a normal run (animation frames and simulation frames over
// ten seconds of play, with the runner jumping now and then), and the time the game's own tick
// takes. VARKUN_PHONE_DPR sets the phone's device pixels per CSS pixel (3 by default).
//   NODE_PATH=build-web/test-node/node_modules node tests/web/measure.js
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve, launchPhone, pageFolder } = require('./server');

(async () => {
  const folder = pageFolder();
  for (const f of ['varkun.wasm', 'varkun.data', 'varkun.js']) {
    const bytes = fs.statSync(path.join(folder, f)).size;
    console.log(`download ${f.padEnd(12)} ${(bytes / 1e6).toFixed(2)} MB`);
  }
  const server = await serve();
  const { browser, context } = await launchPhone(chromium);
  try {
    const page = await context.newPage();
    const loadStart = Date.now();
    await page.goto(server.url + '?scene=juego&sw=0');
    await page.waitForFunction(() => typeof varkunFrame === 'function' && Module.calledRun && varkunFrame() > 0,
                               null, { timeout: 60000, polling: 50 });
    console.log(`first frame ${Date.now() - loadStart} ms after the page was asked for (local server)`);
    const size = page.viewportSize();
    await page.touchscreen.tap(size.width * 0.45, size.height / 2);
    const jumps = setInterval(() => page.touchscreen.tap(size.width * 0.85, size.height / 2).catch(() => {}), 700);
    const result = await page.evaluate(() => new Promise((resolve) => {
      // Time inside the game's tick (simulation, drawing calls, sound), apart from the browser's
      // own work and the GPU's.
      const ticks = [];
      let tickStart = 0;
      Module.preMainLoop = () => { tickStart = performance.now(); };
      Module.postMainLoop = () => { ticks.push(performance.now() - tickStart); };
      const times = [];
      const frame0 = varkunFrame();
      const step = (t) => {
        times.push(t);
        if (t - times[0] < 10000) requestAnimationFrame(step);
        else {
          const gaps = times.slice(1).map((v, i) => v - times[i]).sort((a, b) => a - b);
          ticks.sort((a, b) => a - b);
          resolve({
            seconds: (t - times[0]) / 1000,
            animationFrames: times.length - 1,
            simulationFrames: varkunFrame() - frame0,
            medianGap: gaps[Math.floor(gaps.length / 2)],
            worstGap: gaps[gaps.length - 1],
            slowGaps: gaps.filter((g) => g > 25).length,
            tickMedian: ticks[Math.floor(ticks.length / 2)],
            tick95: ticks[Math.floor(ticks.length * 0.95)],
          });
        }
      };
      requestAnimationFrame(step);
    }));
    clearInterval(jumps);
    console.log(`animation frames ${(result.animationFrames / result.seconds).toFixed(1)} per second ` +
                `(median gap ${result.medianGap.toFixed(1)} ms, worst ${result.worstGap.toFixed(1)} ms, ` +
                `${result.slowGaps} over 25 ms)`);
    console.log(`simulation frames ${(result.simulationFrames / result.seconds).toFixed(1)} per second`);
    console.log(`time in the game's tick: median ${result.tickMedian.toFixed(2)} ms, ` +
                `95th percentile ${result.tick95.toFixed(2)} ms`);
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
