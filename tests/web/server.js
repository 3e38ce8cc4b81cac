// A static server for the built page, on a free port of localhost (a secure context, so the
// service worker registers). Shared by the test and the measurement.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

function pageFolder() {
  return process.env.VARKUN_WEB_PAGE || path.join(__dirname, '..', '..', 'build-web', 'page');
}

// Resolves to { url, close() }.
function serve(folder = pageFolder()) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// Debian's Chromium, headless, as a phone held sideways (touch, device pixels at 3 a CSS pixel).
async function launchPhone(chromium, viewport = { width: 844, height: 390 }) {
  const browser = await chromium.launch({
    executablePath: process.env.VARKUN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Root in a container has no sandbox; the GPU is SwiftShader's WebGL.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const context = await browser.newContext({
    viewport,
    deviceScaleFactor: Number(process.env.VARKUN_PHONE_DPR || 3),
    isMobile: true,
    hasTouch: true,
    userAgent:
      'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
  });
  return { browser, context };
}

// Polls `fn` in the page (with `arg`) until it returns something true, and resolves to that.
async function waitInPage(page, what, fn, timeout = 20000, arg = undefined) {
  const start = Date.now();
  for (;;) {
    const value = await page.evaluate(fn, arg).catch(() => undefined);
    if (value) return value;
    if (Date.now() - start > timeout) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(100);
  }
}

module.exports = { serve, launchPhone, pageFolder, waitInPage };
