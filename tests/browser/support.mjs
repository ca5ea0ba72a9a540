// What the browser tests share: a static server for a page set on the loopback address, the tool's
// stem rule, the comparison of screenshots with the set's PNGs, and the tally of checks that ends in
// the runner's closing line.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

// Serves the files of `root` by their names, with the content types given by file type, and no
// charset: the pages must declare their own.
export function serve(root, types) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The stem rule of the tool, for knowing which page a tab's link must open.
export function stem(caption, index) {
  const kept = [...Buffer.from(caption, 'utf8')]
    .filter((b) => (b >= 0x30 && b <= 0x39) || (b >= 0x41 && b <= 0x5a) || (b >= 0x61 && b <= 0x7a))
    .map((b) => String.fromCharCode(b).toLowerCase())
    .join('');
  return kept || `ExtendedTab${index}`;
}

// Compares an element's screenshot with PNG files in the page: `exact` wants every device pixel
// to be the PNG pixel it covers (the PNG scaled up by the device pixel ratio, no smoothing);
// otherwise every colour of the screenshot must be one of the PNGs' (or the window's grey).
export function compareInPage(page, shot, pngs, scale, exact) {
  return page.evaluate(async ({ shotData, pngUrls, scale, exact }) => {
    const pixelsOf = async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const canvas = document.createElement('canvas');
      canvas.width = img.naturalWidth;
      canvas.height = img.naturalHeight;
      const g = canvas.getContext('2d');
      g.drawImage(img, 0, 0);
      const { data } = g.getImageData(0, 0, canvas.width, canvas.height);
      return { width: canvas.width, height: canvas.height, data };
    };
    const shot = await pixelsOf(`data:image/png;base64,${shotData}`);
    const sources = await Promise.all(pngUrls.map(pixelsOf));
    const rgb = (d, i) => (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
    const hex = (c) => `#${c.toString(16).padStart(6, '0')}`;
    if (exact) {
      const png = sources[0];
      if (shot.width !== png.width * scale || shot.height !== png.height * scale) {
        return { ok: false, why: `screenshot ${shot.width} x ${shot.height}, PNG ${png.width} x ${png.height}` };
      }
      let wrong = 0;
      let first = '';
      for (let y = 0; y < shot.height; y += 1) {
        for (let x = 0; x < shot.width; x += 1) {
          const got = rgb(shot.data, (y * shot.width + x) * 4);
          const want = rgb(png.data, (Math.floor(y / scale) * png.width + Math.floor(x / scale)) * 4);
          if (got !== want) {
            if (!wrong) first = `(${x}, ${y}) is ${hex(got)}, the PNG's pixel ${hex(want)}`;
            wrong += 1;
          }
        }
      }
      return { ok: wrong === 0, why: `${wrong} device pixels differ, first ${first}` };
    }
    const known = new Set([0xc0c0c0]);
    for (const png of sources) for (let i = 0; i < png.data.length; i += 4) known.add(rgb(png.data, i));
    const foreign = new Set();
    for (let i = 0; i < shot.data.length; i += 4) {
      const c = rgb(shot.data, i);
      if (!known.has(c)) foreign.add(hex(c));
    }
    return { ok: foreign.size === 0, why: `colours not in the pieces: ${[...foreign].slice(0, 8).join(' ')}` };
  }, { shotData: shot.toString('base64'), pngUrls: pngs, scale, exact });
}

// Chromium without a window, its colours in sRGB so that screenshots hold the PNGs' very values.
export function launchChromium() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--force-color-profile=srgb'],
  });
}

let passed = 0;
let failed = 0;

export function check(ok, what) {
  if (ok) {
    passed += 1;
  } else {
    failed += 1;
    console.log(`FAIL: ${what}`);
  }
}

// Prints 'N passed, N failed' and ends the process with the matching status.
export function finish() {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}
