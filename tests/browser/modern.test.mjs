// Opens a modern page set in Chromium, served over HTTP on the loopback address, and checks it as
// today's visitors meet it: on a phone (375 x 667, 3 device pixels per CSS pixel) nothing scrolls
// sideways; a click on the middle of every linked tab's caption opens that tab's page on the phone
// and on a desktop (1280 wide); the keyboard reaches every tab link in order, with a dotted focus
// rectangle; the strip is drawn with exactly the PNG's pixels at 1 and 2 device pixels per CSS
// pixel, and the whole window with no colour the pieces do not hold at 2 and 3; the content cell
// grows with its content inside the frame; axe-core finds no violation; and the Nu Html Checker
// finds no error in any page nor in window.css.
// Usage: node modern.test.mjs PAGE_SET_DIR [PANEWEAVER_TAB_GEOMETRY]
// With the tab-geometry tool the clicks go where the real window draws each caption; without it,
// to the middle of each link's own box as the page places it on the strip.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { check, finish, serve, stem } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [dirArgument, geometryTool] = process.argv.slice(2);
if (!dirArgument) {
  console.error('usage: node modern.test.mjs PAGE_SET_DIR [PANEWEAVER_TAB_GEOMETRY]');
  process.exit(2);
}
const dir = fs.realpathSync(dirArgument);
const pageFiles = fs.readdirSync(dir).filter((f) => f.endsWith('.html')).sort();
if (pageFiles.length === 0) {
  console.error(`modern.test.mjs: no .html page in ${dir}`);
  process.exit(2);
}

const stripHeight = 45;
const phone = { viewport: { width: 375, height: 667 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const desktop = (deviceScaleFactor) => ({ viewport: { width: 1280, height: 800 }, deviceScaleFactor });

const types = { '.html': 'text/html', '.png': 'image/png', '.css': 'text/css' };

// The page's tab links and the boxes of the strip and its links, in CSS pixels of the viewport.
function layoutOf(page) {
  return page.evaluate(() => {
    const box = (e) => e.getBoundingClientRect().toJSON();
    const strip = document.querySelector('.strip img');
    return {
      strip: strip && { ...box(strip), naturalWidth: strip.naturalWidth, naturalHeight: strip.naturalHeight,
        src: strip.getAttribute('src'), complete: strip.complete },
      links: [...document.querySelectorAll('nav a')].map((a) => ({
        href: a.getAttribute('href'), caption: a.textContent, current: a.getAttribute('aria-current'), box: box(a),
      })),
    };
  });
}

// Where the real window draws the captions of the linked tabs, in strip pixels; the tabs' places
// depend on the window's width alone, so any valid height serves.
const geometryCache = new Map();
function captionMiddles(width, captions) {
  if (!geometryTool) return null;
  const key = JSON.stringify([width, captions]);
  if (!geometryCache.has(key)) {
    const out = execFileSync(geometryTool, ['--size', `${width}x308`, '--', ...captions], { encoding: 'utf8' });
    geometryCache.set(key, JSON.parse(out).tabs);
  }
  return geometryCache.get(key);
}

// Compares an element's screenshot with PNG files in the page: `exact` wants every device pixel
// to be the PNG pixel it covers (the PNG scaled up by the device pixel ratio, no smoothing);
// otherwise every colour of the screenshot must be one of the PNGs' (or the window's grey).
function compareInPage(page, shot, pngs, scale, exact) {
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

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--force-color-profile=srgb'],
});
const server = await serve(dir, types);
const base = `http://127.0.0.1:${server.address().port}/`;
const axeSource = fs.readFileSync(path.join(here, 'node_modules/axe-core/axe.min.js'), 'utf8');

// A page opened in a fresh context; requests that fail are collected (site.css may be missing:
// the pages link it for the site's own styles).
async function open(options, file) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const failures = [];
  const optional = (url) => url === `${base}site.css`;
  page.on('requestfailed', (r) => { if (!optional(r.url())) failures.push(`${r.url()} (${r.failure()?.errorText})`); });
  page.on('response', (r) => {
    if (r.status() >= 400 && !optional(r.url())) failures.push(`${r.url()} (${r.status()})`);
  });
  await page.goto(base + file, { waitUntil: 'load' });
  return { context, page, failures };
}

async function clickOpens(page, file, x, y) {
  await page.goto(base + file, { waitUntil: 'load' });
  await page.evaluate(() => { window.beforeClick = true; });
  await page.mouse.click(x, y);
  try {
    await page.waitForFunction(() => window.beforeClick === undefined && document.readyState === 'complete',
      null, { timeout: 5000 });
  } catch {
    return null;
  }
  return path.basename(new URL(page.url()).pathname);
}

try {
  for (const file of pageFiles) {
    const where = file;

    // The phone: nothing scrolls sideways, the window fits, every link lies on the strip.
    {
      const { context, page, failures } = await open(phone, file);
      const fit = await page.evaluate(() => {
        window.scrollTo(1000, 0);
        const w = document.querySelector('.window').getBoundingClientRect();
        return { scrollX: window.scrollX, scrollWidth: document.documentElement.scrollWidth,
          clientWidth: document.documentElement.clientWidth, left: w.left, right: w.right };
      });
      check(fit.scrollX === 0 && fit.scrollWidth <= fit.clientWidth && fit.left >= 0 && fit.right <= fit.clientWidth,
        `${where}: at 375 wide the page scrolls sideways or the window does not fit: ${JSON.stringify(fit)}`);
      check(failures.length === 0, `${where}: failed requests ${failures.join(', ')}`);
      await context.close();
    }

    // Clicks on the captions, on the phone and on the desktop.
    for (const [name, options] of [['375 wide', phone], ['1280 wide', desktop(1)]]) {
      const { context, page, failures } = await open(options, file);
      const layout = await layoutOf(page);
      const { strip, links } = layout;
      check(strip && strip.complete && strip.naturalHeight === stripHeight && strip.naturalWidth > 0
        && strip.src === file.replace(/\.html$/, '.png'), `${where}, ${name}: strip image ${JSON.stringify(strip)}`);
      check(failures.length === 0, `${where}, ${name}: failed requests ${failures.join(', ')}`);
      if (!strip) {
        await context.close();
        continue;
      }
      const scale = strip.width / strip.naturalWidth;
      if (name === '1280 wide') check(scale === 1, `${where}: the window is not at full size at 1280 wide (${scale})`);
      check(links.filter((l) => l.current === 'page').length <= 1
        && links.every((l) => l.current === null || l.href === file),
      `${where}: aria-current on ${JSON.stringify(links)}`);
      const middles = captionMiddles(strip.naturalWidth, links.map((l) => l.caption));
      for (let k = 0; k < links.length; k += 1) {
        const link = links[k];
        const target = `${stem(link.caption, k)}.html`;
        check(link.href === target, `${where}: link ${k} '${link.caption}' goes to ${link.href}, not ${target}`);
        const b = link.box;
        check(b.left >= strip.left - 0.01 && b.right <= strip.right + 0.01 && b.top >= strip.top - 0.01
          && b.bottom <= strip.bottom + 0.01 && b.width > 0 && b.height > 0,
        `${where}, ${name}: link ${k} ${JSON.stringify(b)} is not on the strip ${JSON.stringify(strip)}`);
        const [x, y] = middles
          ? [strip.left + middles[k].x * scale, strip.top + middles[k].y * scale]
          : [b.left + b.width / 2, b.top + b.height / 2];
        const landed = await clickOpens(page, file, x, y);
        check(landed === target, `${where}, ${name}: a click on tab ${k} '${link.caption}' at (${x.toFixed(1)}, `
          + `${y.toFixed(1)}) opened ${landed ?? 'nothing'}, expected ${target}`);
      }
      await context.close();
    }

    // The keyboard reaches every tab link, in order, each with a dotted focus rectangle.
    {
      const { context, page } = await open(desktop(1), file);
      const count = await page.locator('nav a').count();
      for (let k = 0; k < count; k += 1) {
        await page.keyboard.press('Tab');
        const focus = await page.evaluate((k) => {
          const a = document.activeElement;
          const style = getComputedStyle(a);
          return { isLink: a === document.querySelectorAll('nav a')[k], focusVisible: a.matches(':focus-visible'),
            outlineStyle: style.outlineStyle, outlineWidth: parseFloat(style.outlineWidth), tag: a.outerHTML };
        }, k);
        check(focus.isLink && focus.focusVisible && focus.outlineStyle === 'dotted' && focus.outlineWidth >= 1,
          `${where}: Tab ${k + 1} focuses ${JSON.stringify(focus)}`);
      }
      await context.close();
    }

    // Sharp pixels: the strip exactly the PNG's at 1x and 2x, the whole window only the pieces'
    // colours at 2x and 3x.
    for (const scale of [1, 2, 3]) {
      const { context, page } = await open(desktop(scale), file);
      const stripPng = base + file.replace(/\.html$/, '.png');
      if (scale <= 2) {
        const shot = await page.locator('.strip img').screenshot();
        const same = await compareInPage(page, shot, [stripPng], scale, true);
        check(same.ok, `${where}: the strip at ${scale}x: ${same.why}`);
      }
      if (scale >= 2) {
        // The frame only: the content cell's own text brings colours of its own.
        await page.addStyleTag({ content: 'main * { visibility: hidden !important; }' });
        const shot = await page.locator('.window').screenshot();
        const pieces = [stripPng,
          ...['windowleftside', 'windowrightside', 'windowbottom'].map((p) => `${base}${p}.png`)];
        const colours = await compareInPage(page, shot, pieces, scale, false);
        check(colours.ok, `${where}: the window at ${scale}x: ${colours.why}`);
      }
      await context.close();
    }

    // The content cell grows with its content; the frame follows it down.
    {
      const { context, page } = await open(desktop(1), file);
      const grown = await page.evaluate(() => {
        const main = document.querySelector('main');
        const before = main.getBoundingClientRect().height;
        for (let i = 0; i < 60; i += 1) main.insertAdjacentHTML('beforeend', `<p>Paragraph ${i}</p>`);
        const box = (s) => document.querySelector(s).getBoundingClientRect();
        const last = main.lastElementChild.getBoundingClientRect();
        return { before, main: box('main').toJSON(), left: box('.side.left').toJSON(),
          right: box('.side.right').toJSON(), bottom: box('.bottom').toJSON(), last: last.toJSON() };
      });
      check(grown.main.height > grown.before && grown.last.bottom <= grown.bottom.top
        && grown.left.height === grown.main.height && grown.right.height === grown.main.height
        && grown.left.right <= grown.last.left && grown.last.right <= grown.right.left,
      `${where}: long content ${JSON.stringify(grown)}`);
      await context.close();
    }

    // axe-core, on the desktop and on the phone.
    for (const [name, options] of [['1280 wide', desktop(1)], ['375 wide', phone]]) {
      const { context, page } = await open(options, file);
      await page.addScriptTag({ content: axeSource });
      const violations = await page.evaluate(async () => (await window.axe.run()).violations
        .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
      check(violations.length === 0, `${where}, ${name}: axe-core reports ${violations.join('; ')}`);
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.close();
}

// The Nu Html Checker on every page and on the stylesheet.
const vnu = path.join(here, 'node_modules/vnu-jar/build/dist/vnu.jar');
for (const [what, args] of [
  ['the pages', pageFiles.map((f) => path.join(dir, f))],
  ['window.css', ['--css', path.join(dir, 'window.css')]],
]) {
  const run = spawnSync('java', ['-jar', vnu, '--errors-only', ...args], { encoding: 'utf8' });
  check(!run.error && run.status === 0 && run.stdout.trim() === '' && run.stderr.trim() === '',
    `the Nu Html Checker on ${what}: ${run.error ?? ''} status ${run.status}\n${run.stdout}${run.stderr}`);
}

finish();
