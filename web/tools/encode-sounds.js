#!/usr/bin/env node
// Compresses every rendered clip (NAME.wav) into NAME.opus for the page with Debian's opusenc,
// a few at a time.
//   node encode-sounds.js WAVS OUT
'use strict';
const { execFile } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [wavs, out] = process.argv.slice(2);
if (!wavs || !out) {
  console.error('usage: encode-sounds.js WAVS OUT');
  process.exit(2);
}
// Short effects keep a little more for their attacks; long music is most of the bytes.
const EFFECT_KBPS = 48;
const MUSIC_KBPS = 40;
const MUSIC_SECONDS = 5;

function seconds(file) {
  // The renderer's own header: 44 bytes, mono 16-bit.
  const head = Buffer.alloc(44);
  const fd = fs.openSync(file, 'r');
  fs.readSync(fd, head, 0, 44, 0);
  fs.closeSync(fd);
  return head.readUInt32LE(40) / 2 / head.readUInt32LE(24);
}

function encode(name) {
  const wav = path.join(wavs, name + '.wav');
  const kbps = seconds(wav) > MUSIC_SECONDS ? MUSIC_KBPS : EFFECT_KBPS;
  return new Promise((resolve, reject) => {
    execFile('opusenc', ['--quiet', '--bitrate', String(kbps), wav, path.join(out, name + '.opus')],
             (err, stdout, stderr) => (err ? reject(new Error(`opusenc ${name}: ${stderr || err.message}`)) : resolve()));
  });
}

(async () => {
  fs.mkdirSync(out, { recursive: true });
  const names = fs.readdirSync(wavs).filter((f) => f.endsWith('.wav')).map((f) => f.slice(0, -4)).sort();
  const todo = names.slice();
  const workers = Array.from({ length: Math.max(1, Math.min(8, os.cpus().length)) }, async () => {
    while (todo.length > 0) await encode(todo.shift());
  });
  await Promise.all(workers);
  console.log(`encode-sounds: ${names.length} clips in ${out}`);
})().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
