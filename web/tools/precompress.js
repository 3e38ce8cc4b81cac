#!/usr/bin/env node
// Writes a brotli (NAME.br) and a gzip (NAME.gz) copy beside every file of the built page that
// compresses, for the server to send in its place (scripts/web --serve, tests/web/server.js).
// Sounds and pictures are compressed already. Given names, only those files.
//   node precompress.js PAGE [FILE...]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [page, ...only] = process.argv.slice(2);
const COMPRESSES = /\.(html|js|css|wasm|data|webmanifest|json)$/;

function walk(folder) {
  return fs.readdirSync(folder, { withFileTypes: true }).flatMap((e) => {
    const full = path.join(folder, e.name);
    return e.isDirectory() ? walk(full) : [full];
  });
}

let before = 0, after = 0;
const files = only.length ? only.map((f) => path.join(page, f)) : walk(page).filter((f) => COMPRESSES.test(f));
// Brotli's best takes seconds a megabyte: a copy newer than its file is kept.
const fresh = (file) => ['.br', '.gz'].every((suffix) => {
  try {
    return fs.statSync(file + suffix).mtimeMs >= fs.statSync(file).mtimeMs;
  } catch (e) {
    return false;
  }
});
for (const file of files) {
  if (fresh(file)) continue;
  const bytes = fs.readFileSync(file);
  const br = zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  fs.writeFileSync(file + '.br', br);
  fs.writeFileSync(file + '.gz', zlib.gzipSync(bytes, { level: 9 }));
  before += bytes.length;
  after += br.length;
}
if (before > 0) console.log(`precompress: ${(before / 1e6).toFixed(2)} MB as ${(after / 1e6).toFixed(2)} MB brotli`);
