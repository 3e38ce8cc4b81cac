#!/usr/bin/env node
// Stamps the built page: the loading screen's sizes into page.js, then every file's content hash
// into the service worker, which keeps each file under its own hash, so an update fetches only
// the files that changed.
//   node stamp-worker.js PAGE
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const page = process.argv[2];

function stamp(file, marks) {
  const full = path.join(page, file);
  let text = fs.readFileSync(full, 'utf8');
  if (!text.includes(Object.keys(marks)[0])) return;  // stamped already
  for (const [mark, value] of Object.entries(marks)) text = text.split(mark).join(value);
  fs.writeFileSync(full, text);
}

// Every file the page is made of, sounds/ too; not the worker itself, nor the compressed copies
// the server sends in their place.
function pageFiles(folder = '') {
  return fs.readdirSync(path.join(page, folder), { withFileTypes: true }).flatMap((e) => {
    const name = folder ? `${folder}/${e.name}` : e.name;
    if (e.name.startsWith('.') || name === 'sw.js' || /\.(br|gz)$/.test(name)) return [];
    return e.isDirectory() ? pageFiles(name) : [name];
  }).sort();
}

// Each as it is and as it is sent (its brotli copy, written by precompress.js before this).
const size = (f) => (fs.existsSync(path.join(page, f)) ? fs.statSync(path.join(page, f)).size : 0);
const sizes = {};
for (const f of ['varkun.wasm', 'varkun.data']) sizes[f] = [size(f), size(f + '.br') || size(f)];
stamp('page.js', { '@SIZES@': JSON.stringify(sizes) });

const files = {};
for (const f of pageFiles()) {
  files[f] = crypto.createHash('sha256').update(fs.readFileSync(path.join(page, f))).digest('hex').slice(0, 16);
}
const version = crypto.createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
stamp('sw.js', { '@VERSION@': version, '@FILES@': JSON.stringify(files) });
