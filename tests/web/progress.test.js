// The progress in the browser as a player meets it: two tabs on one progress, a store that is
// full, lasting storage asked for, and a phone turned upright in the middle of a run.
// Run by scripts/web-test (node --test).
'use strict';
const assert = require('node:assert/strict');
const { describe, it } = require('node:test');
const { chromium } = require('playwright-core');
const { serve, launchPhone, waitInPage } = require('./server');

// Pattern 4 kills a runner left to itself, a few seconds after the run starts.
const DIES = '?scene=juego&seed=1&pattern=4&sw=0&input=' + encodeURIComponent('5 key up down;6 key up up');

function waitFor(page, what, fn, timeout = 30000, arg = undefined) {
  return waitInPage(page, what, fn, timeout, arg);
}

const running = () => typeof varkunFrame === 'function' && Module.calledRun && varkunFrame() > 5;
const notice = () => {
  const n = document.getElementById('notice');
  return n && getComputedStyle(n).display !== 'none' ? n.textContent : '';
};

async function withPhone(fn, viewport) {
  const s = await serve();
  const phone = await launchPhone(chromium, viewport);
  try {
    await fn(s, phone.context, phone.browser);
  } finally {
    await phone.browser.close();
    await s.close();
  }
}

describe('two tabs on one progress', () => {
  it('the first tab keeps the progress; the second says it plays without saving and stores nothing', async () => {
    await withPhone(async (s, context) => {
      const first = await context.newPage();
      await first.goto(s.url + DIES);
      await waitFor(first, 'the first tab to die', () => varkunProgress('muertesTotales') === 1, 60000);
      await waitFor(first, 'its copy', () => Module.varkunSaveCopies >= 1 && !Module.varkunSavePending());
      assert.equal(await first.evaluate(() => Module.varkunSaveOwner), true);

      const second = await context.newPage();
      await second.goto(s.url + DIES);
      await waitFor(second, 'the second tab to run', running);
      assert.equal(await second.evaluate(() => Module.varkunSaveOwner), false);
      assert.match(await second.evaluate(notice), /abierto en otra pestaña/);
      // It read what the first tab stored, and plays on from there.
      await waitFor(second, 'the second tab to die', () => varkunProgress('muertesTotales') === 2, 60000);
      await second.waitForTimeout(1000);
      assert.equal(await second.evaluate(() => Module.varkunSaveCopies), 0);
      const record = await first.evaluate(() => varkunProgress('record'));

      await second.close();
      await first.close();
      const later = await context.newPage();
      await later.goto(s.url + '?scene=juego&sw=0');
      await waitFor(later, 'the game to run', running);
      assert.equal(await later.evaluate(() => Module.varkunSaveOwner), true);
      assert.equal(await later.evaluate(() => varkunProgress('muertesTotales')), 1);
      assert.equal(await later.evaluate(() => varkunProgress('record')), record);
    });
  });
});

describe('a full store', () => {
  it('says so, keeps the progress, and stores it once there is room', async () => {
    await withPhone(async (s, context) => {
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      const origin = new URL(s.url).origin;
      await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 20 * 1024 });
      await page.goto(s.url + DIES);
      await waitFor(page, 'the death', () => varkunProgress('muertesTotales') === 1, 60000);
      await waitFor(page, 'a refused copy', () => Module.varkunSaveFailures >= 1);
      assert.match(await page.evaluate(notice), /No queda lugar para guardar/);
      assert.equal(await page.evaluate(() => Module.varkunSavePending()), true);
      assert.equal(await page.evaluate(() => varkunProgress('muertesTotales')), 1, 'the progress stays in the page');

      // Room again: a retry stores it, and says so.
      await cdp.send('Storage.overrideQuotaForOrigin', { origin });
      await waitFor(page, 'the retry to land', () => Module.varkunSaveCopies >= 1 && !Module.varkunSavePending(), 20000);
      assert.match(await page.evaluate(notice), /Progreso guardado/);
      await page.reload();
      await waitFor(page, 'the game to run again', running);
      assert.equal(await page.evaluate(() => varkunProgress('muertesTotales')), 1);
      assert.equal(await page.evaluate(notice), '', 'the stored copy opened as it was');
    });
  });
});

describe('lasting storage', () => {
  it('is asked for at the first tap once there is progress to keep, and only once', async () => {
    await withPhone(async (s, context) => {
      const page = await context.newPage();
      await page.addInitScript(() => {
        window.persistAsked = 0;
        navigator.storage.persisted = () => Promise.resolve(false);
        navigator.storage.persist = () => {
          window.persistAsked++;
          return Promise.resolve(true);
        };
      });
      await page.goto(s.url + DIES);
      await waitFor(page, 'the game to run', running);
      // A tap the game does not see (it would dodge the hazard), before anything is kept.
      await page.evaluate(() => document.dispatchEvent(new Event('touchend')));
      await page.waitForTimeout(300);
      assert.equal(await page.evaluate(() => window.persistAsked), 0, 'asked before there was anything to keep');
      await waitFor(page, 'the death to be stored', () => varkunProgress('muertesTotales') === 1 &&
                                                          Module.varkunSaveCopies >= 1);
      const tap = () => page.touchscreen.tap(20, 20);
      await tap();
      await tap();
      await waitFor(page, 'the question', () => window.persistAsked > 0, 2000);
      assert.equal(await page.evaluate(() => window.persistAsked), 1);
    });
  });
});

describe('a phone turned upright mid-run', () => {
  it('holds the game while it asks to be turned, and goes on once sideways', async () => {
    await withPhone(async (s, context) => {
      const page = await context.newPage();
      await page.goto(s.url + DIES);
      await waitFor(page, 'the run to start', () => typeof varkunFrame === 'function' && Module.calledRun &&
                                                   varkunFrame() > 30);
      await page.setViewportSize({ width: 390, height: 844 });
      await waitFor(page, 'the hint', () =>
        getComputedStyle(document.getElementById('rotate')).display !== 'none', 2000);
      await page.waitForTimeout(500);
      const heldAt = await page.evaluate(() => varkunFrame());
      await page.waitForTimeout(1500);
      assert.equal(await page.evaluate(() => varkunFrame()), heldAt, 'the run went on behind the hint');
      assert.equal(await page.evaluate(() => varkunProgress('muertesTotales')), 0);

      await page.setViewportSize({ width: 844, height: 390 });
      await waitFor(page, 'the run to go on', (at) => varkunFrame() > at + 30, 5000, heldAt);
    });
  });
});
