#!/usr/bin/env node
// Draws the page's icons from the runner's own pixel art (assets/sprites/varkun.sheet): the
// first idle frame, scaled by whole pixels onto the run's dark sky.
//   node make-icons.js ASSETS PAGE
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [assets, page] = process.argv.slice(2);
if (!assets || !page) {
  console.error('usage: make-icons.js ASSETS PAGE');
  process.exit(2);
}
const FRAME = 'VarkunIdle1_0';
const SHEET = path.join(assets, 'sprites', 'varkun.sheet');

// The palette and rows of one frame, read as the game reads the sheet.
function readFrame(file, name) {
  const palette = {};
  let rows = null;
  let reading = false;
  for (const raw of fs.readFileSync(file, 'utf8').split('\n')) {
    const line = raw.replace(/\r$/, '');
    const word = line.trim().split(/\s+/);
    if (reading) {
      if (line.trim() === '' || /^(frame|color|ppu|pivot|repeat)\b/.test(line)) break;
      rows.push(line.trim());
      continue;
    }
    if (word[0] === 'color' && word.length >= 3) {
      const hex = word[2].replace('#', '');
      palette[word[1]] = [0, 2, 4, 6].map((i) => (i < hex.length ? parseInt(hex.substr(i, 2), 16) : 255));
    } else if (word[0] === 'frame' && word[1] === name) {
      reading = true;
      rows = [];
    }
  }
  if (!rows || rows.length === 0) {
    console.error(`${file}: no frame ${name} for the icons`);
    process.exit(2);
  }
  return { palette, rows };
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
function png(size, pixel) {
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    raw[y * (size * 4 + 1)] = 0;  // no filter
    for (let x = 0; x < size; x++) raw.set(pixel(x, y), y * (size * 4 + 1) + 1 + x * 4);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8;  // bits per channel
  ihdr[9] = 6;  // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// `fill` is the share of the icon the figure may take (a maskable icon keeps a safe margin).
function icon(size, fill) {
  const { palette, rows } = readFrame(SHEET, FRAME);
  const h = rows.length;
  const w = rows[0].length;
  const scale = Math.max(1, Math.floor((size * fill) / Math.max(w, h)));
  const left = Math.floor((size - w * scale) / 2);
  const top = Math.floor((size - h * scale) / 2);
  const sky = (y) => {
    // Dark red at the bottom to violet at the top, in four bands like the game's sky.
    const band = Math.min(3, Math.floor((4 * y) / size));
    return [[0x1c, 0x10, 0x2c, 255], [0x24, 0x10, 0x2a, 255], [0x2e, 0x10, 0x24, 255], [0x38, 0x10, 0x1e, 255]][band];
  };
  return png(size, (x, y) => {
    const px = Math.floor((x - left) / scale);
    const py = Math.floor((y - top) / scale);
    if (px >= 0 && py >= 0 && px < w && py < h) {
      const c = palette[rows[py][px]];
      if (c && c[3] > 0) return c;
    }
    return sky(y);
  });
}

fs.mkdirSync(page, { recursive: true });
fs.writeFileSync(path.join(page, 'icon-192.png'), icon(192, 0.85));
fs.writeFileSync(path.join(page, 'icon-512.png'), icon(512, 0.85));
fs.writeFileSync(path.join(page, 'icon-maskable-512.png'), icon(512, 0.6));
