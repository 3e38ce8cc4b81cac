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
  '.opus': 'audio/ogg',
};

function pageFolder() {
  return process.env.VARKUN_WEB_PAGE || path.join(__dirname, '..', '..', 'build-web', 'page');
}

// As a real site serves it (and scripts/web --serve): the brotli or gzip copy when the browser
// takes it, revalidated by its ETag. Resolves to { url, close(), sent(), requests }: sent() is
// every byte of every response so far, headers included; requests every path asked for.
function serve(folder = pageFolder()) {
  let sent = 0;
  const requests = [];  // every path asked for, in order
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    requests.push(name);
    const accepts = req.headers['accept-encoding'] || '';
    let body = file;
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'Vary': 'Accept-Encoding',
    };
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`\\b${encoding}\\b`).test(accepts) && fs.existsSync(file + suffix)) {
        body = file + suffix;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    const stat = fs.statSync(body);
    headers.ETag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const count = (bytes) => { sent += bytes; };
    if (req.headers['if-none-match'] === headers.ETag) {
      res.writeHead(304, headers);
      res.end();
      count(200);
      return;
    }
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    count(200 + stat.size);
    fs.createReadStream(body).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => {
          server.closeAllConnections && server.closeAllConnections();
          server.close(done);
        }),
        sent: () => sent,
        requests,
      });
    });
  });
}

// Debian's Chromium, headless, as a phone held sideways (touch, device pixels at 3 a CSS pixel).
async function launchPhone(chromium, viewport = { width: 844, height: 390 },
                           deviceScaleFactor = Number(process.env.VARKUN_PHONE_DPR || 3)) {
  const browser = await chromium.launch({
    executablePath: process.env.VARKUN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Root in a container has no sandbox; the GPU is SwiftShader's WebGL. Sound waits for a tap,
    // as on a phone.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=document-user-activation-required'],
  });
  const context = await browser.newContext({
    viewport,
    deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
    userAgent:
      'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
  });
  return { browser, context };
}

// Runs fn(arg) in the page as a script of its own would. (Playwright's evaluate runs it as if
// from a tap, which would let the sound start before the player's first tap.)
const sessions = new WeakMap();
async function evaluateInPage(page, fn, arg = undefined) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  const { result, exceptionDetails } = await sessions.get(page).send('Runtime.evaluate', {
    expression: `(${fn})(${arg === undefined ? '' : JSON.stringify(arg)})`,
    returnByValue: true,
    awaitPromise: true,
  });
  if (exceptionDetails) {
    throw new Error(exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text);
  }
  return result.value;
}

// Polls `fn` in the page (with `arg`) until it returns something true, and resolves to that.
async function waitInPage(page, what, fn, timeout = 20000, arg = undefined) {
  const start = Date.now();
  for (;;) {
    const value = await evaluateInPage(page, fn, arg).catch(() => undefined);
    if (value) return value;
    if (Date.now() - start > timeout) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(100);
  }
}

module.exports = { serve, launchPhone, pageFolder, waitInPage, evaluateInPage };
