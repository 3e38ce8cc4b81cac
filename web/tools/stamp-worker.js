#!/usr/bin/env node
// Writes the page's file list and a hash of their contents into its service worker, so a new
// build replaces the offline copy and an unchanged one keeps it.
//   node stamp-worker.js PAGE
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const page = process.argv[2];
const worker = path.join(page, 'sw.js');
const template = fs.readFileSync(worker, 'utf8');
if (!template.includes('@VERSION@')) process.exit(0);  // stamped already
const files = fs.readdirSync(page).filter((f) => f !== 'sw.js' && !f.startsWith('.')).sort();
const hash = crypto.createHash('sha256');
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(page, f)));
const list = ['./'].concat(files);
fs.writeFileSync(worker, template.replace('@VERSION@', hash.digest('hex').slice(0, 16))
                                 .replace('@FILES@', JSON.stringify(list)));
