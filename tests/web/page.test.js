// Plays the browser build in Debian's headless Chromium as a phone: the page loads cleanly,
// taps start a run and jump, a death is saved and survives a reload, and the page keeps working
// offline; held upright it asks to be turned; without storage it says so; a bad address stops it
// with its reason; and a scripted run traces exactly what the desktop build traces.
// Run by scripts/web-test (node --test).
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, describe, it } = require('node:test');
const { chromium } = require('playwright-core');
const { serve, launchPhone, waitInPage, evaluateInPage } = require('./server');

// Seed 1 on the run scene: the runner meets its first deadly hazard within seconds.
const RUN = '?scene=juego&seed=1&trace=1';

let server;
let browser;
let context;
let page;
const problems = [];  // the page's console errors and uncaught exceptions

// Runs fn(arg) in the page as a script of its own would (see evaluateInPage).
function evaluate(fn, arg = undefined) {
  return evaluateInPage(page, fn, arg);
}

function waitFor(what, fn, timeout = 20000, arg = undefined) {
  return waitInPage(page, what, fn, timeout, arg);
}

// The game is running once its frame count moves.
async function waitForGame() {
  await waitFor('the game to run', () => typeof varkunFrame === 'function' && Module.calledRun && varkunFrame() > 5);
}

function events(filter) {
  return evaluate((f) => varkunTrace().filter((e) => Object.entries(f).every(([k, v]) => e[k] === v)), filter);
}

async function tapAt(share) {
  const size = page.viewportSize();
  await page.touchscreen.tap(Math.round(size.width * share), Math.round(size.height / 2));
}

// The cases run in order on one page, as a player goes: start, jump, die, reload, go offline.
describe('the page on a phone', () => {
  before(async () => {
    server = await serve();
    ({ browser, context } = await launchPhone(chromium));
    page = await context.newPage();
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(`console: ${m.text()}`);
    });
    page.on('pageerror', (e) => problems.push(`exception: ${e.message}`));
    await page.goto(server.url + RUN);
    await waitForGame();
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
  });

  it('loads and runs with no console error', async () => {
    const scenes = await events({ ev: 'scene' });
    assert.equal(scenes[0] && scenes[0].name, 'juego');
    assert.deepEqual(problems, []);
  });

  it('draws the game\'s own pixels, each a whole number of device pixels, and shows no rotate hint sideways', async () => {
    const shown = await evaluate(() => {
      const c = document.getElementById('canvas');
      const box = c.getBoundingClientRect();
      return {
        canvas: [c.width, c.height],
        box: [box.width, box.height],
        css: [window.innerWidth, window.innerHeight],
        hint: getComputedStyle(document.getElementById('rotate')).display,
        loading: getComputedStyle(document.getElementById('loading')).display,
      };
    });
    // 844x390 CSS px at 3 device px each: three device pixels a game pixel, 844x390 of them,
    // the 640x360 view letterboxed inside by the game.
    const ratio = Number(process.env.VARKUN_PHONE_DPR || 3);
    const scale = Math.floor(Math.min(shown.css[0] * ratio / 640, shown.css[1] * ratio / 360));
    assert.deepEqual(shown.canvas, [Math.floor(shown.css[0] * ratio / scale), Math.floor(shown.css[1] * ratio / scale)]);
    for (const i of [0, 1]) {
      const devicePerPixel = shown.box[i] * ratio / shown.canvas[i];
      assert.ok(Math.abs(devicePerPixel - scale) < 0.01, `${devicePerPixel} device px a game pixel`);
    }
    assert.equal(shown.hint, 'none');
    assert.equal(shown.loading, 'none');
  });

  it('holds the sound until the first tap', async () => {
    assert.equal(await evaluate(() => varkunSound.context.state), 'suspended');
  });

  it('a tap in the middle band starts the run and a tap on the right half jumps', async () => {
    await tapAt(0.45);
    // The distance starts counting and the title's menu goes.
    await waitFor('the run to start', () =>
      varkunTrace().some((e) => e.ev === 'text' && e.obj === 'distance bar' && /[1-9]/.test(e.text)) &&
      varkunTrace().some((e) => e.ev === 'destroy' && e.name === 'button1'));
    await page.waitForTimeout(600);  // the first tap's slide is over
    const before = await evaluate(() => varkunTrace().length);
    await tapAt(0.85);
    await waitFor('a jump', (n) => varkunTrace().slice(n).some((e) => e.ev === 'anim' && e.obj === 'varkun' &&
                                                                  /Jump/.test(e.state)), 5000, before);
    await page.waitForTimeout(300);
    const after = await evaluate((n) => varkunTrace().slice(n), before);
    const jumpSounds = after.filter((e) => e.ev === 'sound' && e.obj === 'varkun' && /jump/i.test(e.clip));
    // One tap is one touch: the browser's imitation mouse click after it must not jump again.
    assert.equal(jumpSounds.length, 1, JSON.stringify(jumpSounds));
  });

  it('the first tap wakes the sound', async () => {
    const state = await waitFor('the sound to run', () => varkunSound.context.state === 'running' && 'running', 5000);
    assert.equal(state, 'running');
    // Every clip arrives and decodes.
    const stats = await waitFor('the sounds', () => varkunSound.loaded.then(() => varkunSound.stats), 20000);
    assert.equal(stats.failed, 0);
    assert.ok(stats.decoded > 50, JSON.stringify(stats));
  });

  it('a finger dragged over the game neither scrolls nor zooms the page', async () => {
    const moved = await evaluate(() => {
      const c = document.getElementById('canvas');
      const touch = (type, y) => {
        const t = new Touch({ identifier: 7, target: c, clientX: 100, clientY: y });
        const e = new TouchEvent(type, { touches: type === 'touchend' ? [] : [t], changedTouches: [t], bubbles: true, cancelable: true });
        c.dispatchEvent(e);
        return e.defaultPrevented;
      };
      touch('touchstart', 300);
      const blocked = touch('touchmove', 50);
      touch('touchend', 50);
      return { blocked, scroll: window.scrollY, zoom: window.visualViewport.scale };
    });
    assert.equal(moved.blocked, true);
    assert.equal(moved.scroll, 0);
    assert.equal(moved.zoom, 1);
  });

  let deaths = 0;
  it('a death is committed and reaches the browser storage at once', async () => {
    const death = await waitFor('the runner to die', () =>
      varkunTrace().find((e) => e.ev === 'store' && e.key === 'muertesTotales'), 60000);
    deaths = death.value;
    assert.ok(deaths >= 1);
    assert.equal(await evaluate(() => varkunProgress('muertesTotales')), deaths);
    // The copy asked for in the death's frame reaches IndexedDB within a second.
    await waitFor('the save copy', () => !Module.varkunSavePending(), 1000);
    assert.ok(await evaluate(() => Module.varkunSaveCopies) >= 1);
  });

  it('a reload keeps the progress', async () => {
    await page.reload();
    await waitForGame();
    assert.equal(await evaluate(() => varkunProgress('muertesTotales')), deaths);
    assert.deepEqual(problems, []);
  });

  it('plays offline once loaded', async () => {
    await waitFor('the offline copy', () => navigator.serviceWorker && navigator.serviceWorker.controller !== null);
    await context.setOffline(true);
    try {
      await page.reload();
      await waitForGame();
      assert.equal(await evaluate(() => varkunProgress('muertesTotales')), deaths);
    } finally {
      await context.setOffline(false);
    }
  });
});

describe('a new build', () => {
  it('is fetched file by file: only what changed, once', async () => {
    const crypto = require('node:crypto');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'varkun-page-'));
    fs.cpSync(process.env.VARKUN_WEB_PAGE, dir, { recursive: true });
    const s = await serve(dir);
    const phone = await launchPhone(chromium);
    try {
      const p = await phone.context.newPage();
      await p.goto(s.url);  // as a player comes
      await p.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
      // The browser fetches the tab's icon on its own, as often as it likes.
      const first = s.requests.filter((r) => r !== '/sw.js' && !r.startsWith('/icon-192'));
      assert.deepEqual(first.filter((r, i) => first.indexOf(r) !== i), [], 'a file fetched twice on a first visit: ' + first.join(' '));

      // The next build changes one file: its hash in the worker changes with it.
      const worker = path.join(dir, 'sw.js');
      const style = path.join(dir, 'style.css');
      const hash = (f) => crypto.createHash('sha256').update(fs.readFileSync(f)).digest('hex').slice(0, 16);
      const old = hash(style);
      fs.appendFileSync(style, '\n/* next build */\n');
      for (const f of ['style.css.br', 'style.css.gz']) fs.rmSync(path.join(dir, f), { force: true });
      let text = fs.readFileSync(worker, 'utf8').split(old).join(hash(style));
      text = text.replace(/var VERSION = '[^']*'/, "var VERSION = 'next'");
      fs.writeFileSync(worker, text);
      for (const f of ['sw.js.br', 'sw.js.gz']) fs.rmSync(path.join(dir, f), { force: true });
      s.requests.length = 0;
      // The new worker takes over the page once it has everything.
      await p.evaluate(() => new Promise((resolve) => {
        navigator.serviceWorker.addEventListener('controllerchange', resolve);
        navigator.serviceWorker.getRegistration().then((r) => r.update());
      }));
      assert.deepEqual(s.requests.filter((r) => r !== '/sw.js'), ['/style.css']);
      // And the page takes the new file from its offline copy.
      await p.reload();
      assert.match(await p.evaluate(() => fetch('style.css').then((r) => r.text())), /next build/);
    } finally {
      await phone.browser.close();
      await s.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('the page held upright', () => {
  const cases = [
    { name: 'sideways shows the game', viewport: { width: 844, height: 390 }, hint: false },
    { name: 'upright asks to turn the phone', viewport: { width: 390, height: 844 }, hint: true },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const s = await serve();
      const phone = await launchPhone(chromium, c.viewport);
      try {
        const p = await phone.context.newPage();
        await p.goto(s.url + '?scene=juego&sw=0');
        const hint = await p.evaluate(() => {
          const r = document.getElementById('rotate');
          return getComputedStyle(r).display !== 'none' ? r.textContent.trim() : null;
        });
        assert.equal(hint, c.hint ? 'Girá el teléfono' : null);
      } finally {
        await phone.browser.close();
        await s.close();
      }
    });
  }
});

describe('a browser that keeps nothing', () => {
  it('plays, and says the progress is not kept', async () => {
    const s = await serve();
    const phone = await launchPhone(chromium);
    try {
      const p = await phone.context.newPage();
      const errors = [];
      p.on('pageerror', (e) => errors.push(e.message));
      // As in a private window that refuses storage.
      await p.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
      await p.goto(s.url + '?scene=juego&sw=0');
      await p.waitForFunction(() => typeof varkunFrame === 'function' && Module.calledRun && varkunFrame() > 5,
                              null, { timeout: 20000 });
      const notice = await p.evaluate(() => {
        const n = document.getElementById('notice');
        return getComputedStyle(n).display !== 'none' ? n.textContent : null;
      });
      assert.match(notice || '', /no guarda el progreso/);
      assert.deepEqual(errors, []);
    } finally {
      await phone.browser.close();
      await s.close();
    }
  });
});

describe('the same game as on the desktop', () => {
  // The desktop build this one is compared with (scripts/web-test passes build/varkun).
  const desktop = process.env.VARKUN_DESKTOP;
  const skip = !desktop || !fs.existsSync(desktop) ? `no desktop build at ${desktop || '(unset)'}` : false;

  it('a scripted run traces event for event what the desktop traces', { skip }, async () => {
    const s = await serve();
    const phone = await launchPhone(chromium);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'varkun-web-'));
    try {
      const p = await phone.context.newPage();
      // The canvas takes the screen's size once the game has made its window.
      await p.goto(s.url + '?scene=juego&sw=0');
      await p.waitForFunction(() => typeof varkunFrame === 'function' && Module.calledRun && varkunFrame() > 5,
                              null, { timeout: 20000 });
      const [w, h] = await p.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      // Start, jump, jump again in the air, slide: the run goes on until the runner dies.
      const taps = [[30, 0.45], [90, 0.9], [100, 0.9], [200, 0.1], [260, 0.9]];
      const lines = taps.flatMap(([f, share], i) => [
        `${f} touch ${i + 1} began ${Math.round(w * share)} ${Math.round(h / 2)}`,
        `${f + 2} touch ${i + 1} ended ${Math.round(w * share)} ${Math.round(h / 2)}`,
      ]);
      const frames = 900;
      const query = `?scene=juego&seed=7&frames=${frames}&trace=1&sw=0&input=` + encodeURIComponent(lines.join(';'));
      await p.goto(s.url + query);
      await p.waitForFunction(() => Module.varkunExitCode !== undefined, null, { timeout: 60000 });
      assert.equal(await p.evaluate(() => Module.varkunExitCode), 0);
      const web = await p.evaluate(() => FS.readFile('/tmp/varkun-trace.jsonl', { encoding: 'utf8' }));

      // The desktop gets the browser's screen size, which the window sets every frame.
      const script = path.join(dir, 'input.txt');
      fs.writeFileSync(script, [`1 screen ${w} ${h}`].concat(lines).join('\n') + '\n');
      const trace = path.join(dir, 'trace.jsonl');
      execFileSync(desktop, ['--headless', '--scene', 'juego', '--seed', '7', '--frames', String(frames),
                             '--save', path.join(dir, 'progress.db'), '--input', script, '--trace', trace]);
      const want = fs.readFileSync(trace, 'utf8').split('\n');
      const got = web.split('\n');
      assert.ok(want.some((l) => l.includes('"muertesTotales"')), 'the scripted run dies on the desktop');
      const first = want.findIndex((l, i) => l !== got[i]);
      assert.equal(first === -1 && got.length === want.length ? null : `line ${first + 1}: ${got[first]} ≠ ${want[first]}`,
                   null);
    } finally {
      await phone.browser.close();
      await s.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('a bad address', () => {
  // Each stops the game before its first frame, with the reason on the console and a line on
  // the page, as a bad command line does on the desktop.
  const cases = [
    { name: 'a seed that is not a number', query: '?seed=abc', reason: /--seed needs a whole number/ },
    { name: 'a pattern out of range', query: '?pattern=101', reason: /--pattern needs a whole number from 1 to 100/ },
    { name: 'a scene that does not exist', query: '?scene=nowhere', reason: /nowhere/ },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const s = await serve();
      const phone = await launchPhone(chromium);
      try {
        const p = await phone.context.newPage();
        const said = [];
        p.on('console', (m) => said.push(m.text()));
        await p.goto(s.url + c.query + '&sw=0');
        await p.waitForFunction(() => Module.varkunExitCode !== undefined, null, { timeout: 20000 });
        assert.equal(await p.evaluate(() => Module.varkunExitCode), 2);
        assert.ok(said.some((t) => c.reason.test(t)), said.join('\n'));
        const status = await p.evaluate(() => document.getElementById('status').textContent);
        assert.match(status, /no pudo seguir/);
      } finally {
        await phone.browser.close();
        await s.close();
      }
    });
  }
});
