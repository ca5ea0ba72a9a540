// Opens a modern page set in Chromium, served over HTTP on the loopback address, and checks it as
// today's visitors meet it. On a phone (375 x 667, 3 device pixels per CSS pixel) the tab row is
// real tabs: each a visible text link, large enough to tap, that opens its page; at 320 wide
// nothing scrolls sideways; under forced colours every caption and the current tab still show;
// with the text twice as large the captions grow and nothing overlaps; site.css restyles the tabs
// with plain class selectors. On a desktop (1280 wide) a click on the middle of every linked tab's
// caption opens that tab's page. The keyboard reaches every tab link in order, with a dotted focus
// rectangle, and Enter follows it; the strip is drawn with exactly the PNG's pixels at 1 and 2
// device pixels per CSS pixel, and the whole window with no colour the pieces do not hold at 2 and
// 3; the content cell grows with its content inside the frame; axe-core finds no violation of
// WCAG 2.2 AA nor of its best practices; and the Nu Html Checker finds no error in any page nor in
// window.css.
// Usage: node modern.test.mjs PAGE_SET_DIR [PANEWEAVER_TAB_GEOMETRY]
// With the tab-geometry tool the clicks go where the real window draws each caption; without it,
// to the middle of each link's own box as the page places it on the strip.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { check, compareInPage, finish, launchChromium, serve, stem } from './support.mjs';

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
const phoneOf = (width) => ({ viewport: { width, height: 667 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const phone = phoneOf(375);
const desktop = (deviceScaleFactor) => ({ viewport: { width: 1280, height: 800 }, deviceScaleFactor });

const axeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

const types = { '.html': 'text/html', '.png': 'image/png', '.css': 'text/css' };

// The page's tab links and the boxes of the strip, its links and their captions, in CSS pixels of
// the viewport.
function layoutOf(page) {
  return page.evaluate(() => {
    const box = (e) => e.getBoundingClientRect().toJSON();
    const strip = document.querySelector('.strip img');
    return {
      strip: strip && { ...box(strip), naturalWidth: strip.naturalWidth, naturalHeight: strip.naturalHeight,
        src: strip.getAttribute('src'), complete: strip.complete },
      main: box(document.querySelector('main')),
      bodyFont: getComputedStyle(document.body).fontFamily,
      links: [...document.querySelectorAll('nav a')].map((a) => {
        const caption = a.querySelector('span');
        return { href: a.getAttribute('href'), caption: a.textContent, current: a.getAttribute('aria-current'),
          box: box(a), captionBox: box(caption), captionShown: caption.checkVisibility({ visibilityProperty: true }),
          fontSize: parseFloat(getComputedStyle(caption).fontSize), font: getComputedStyle(caption).fontFamily };
      }),
    };
  });
}

const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.01
  && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.01;

// Pairs of links whose captions overlap on screen.
const overlappingCaptions = (links) => links.flatMap((a, i) => links.slice(i + 1)
  .filter((b) => overlap(a.captionBox, b.captionBox)).map((b) => `'${a.caption}' and '${b.caption}'`));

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

const browser = await launchChromium();
const server = await serve(dir, types);
const base = `http://127.0.0.1:${server.address().port}/`;
const axeSource = fs.readFileSync(path.join(here, 'node_modules/axe-core/axe.min.js'), 'utf8');

// A page opened in a fresh context, under forced colours (as Windows' high contrast themes force
// them) when asked; requests that fail are collected: no page asks for a file that is not there.
async function open(options, file, { forcedColors = false } = {}) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  if (forcedColors) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
  }
  const failures = [];
  page.on('requestfailed', (r) => { failures.push(`${r.url()} (${r.failure()?.errorText})`); });
  page.on('response', (r) => {
    if (r.status() >= 400) failures.push(`${r.url()} (${r.status()})`);
  });
  await page.goto(base + file, { waitUntil: 'load' });
  return { context, page, failures };
}

// The page that `act` opens from a fresh load of `file`, or null when none opens.
async function pageOpenedBy(page, file, act) {
  await page.goto(base + file, { waitUntil: 'load' });
  await page.evaluate(() => { window.beforeClick = true; });
  await act();
  try {
    await page.waitForFunction(() => window.beforeClick === undefined && document.readyState === 'complete',
      null, { timeout: 5000 });
  } catch {
    return null;
  }
  return path.basename(new URL(page.url()).pathname);
}

// Whether each caption shows: its size, and its colour beside its tab's background.
function captionColours(page) {
  return page.evaluate(() => [...document.querySelectorAll('nav a')].map((a) => {
    const caption = a.querySelector('span');
    let back = 'rgba(0, 0, 0, 0)';
    for (let e = a; e && /rgba\(.*, 0\)$/.test(back); e = e.parentElement) back = getComputedStyle(e).backgroundColor;
    const b = caption.getBoundingClientRect();
    return { caption: a.textContent, shown: caption.checkVisibility({ visibilityProperty: true, opacityProperty: true }),
      width: b.width, height: b.height, fontSize: parseFloat(getComputedStyle(caption).fontSize),
      color: getComputedStyle(caption).color, back };
  }));
}

try {
  for (const file of pageFiles) {
    const where = file;

    // Narrow screens: nothing scrolls sideways and the window fits.
    for (const width of [320, 375]) {
      const { context, page, failures } = await open(phoneOf(width), file);
      const fit = await page.evaluate(() => {
        window.scrollTo(1000, 0);
        const w = document.querySelector('.window').getBoundingClientRect();
        return { scrollX: window.scrollX, scrollWidth: document.scrollingElement.scrollWidth,
          innerWidth: window.innerWidth, left: w.left, right: w.right };
      });
      check(fit.scrollX === 0 && fit.scrollWidth <= fit.innerWidth && fit.left >= 0 && fit.right <= fit.innerWidth,
        `${where}: at ${width} wide the page scrolls sideways or the window does not fit: ${JSON.stringify(fit)}`);
      check(failures.length === 0, `${where}, ${width} wide: failed requests ${failures.join(', ')}`);

      // The site's title, which the scaled title bar would shrink below reading size, is text there.
      const title = await page.evaluate(() => {
        const e = document.querySelector('.strip .title');
        const heading = document.querySelector('h1').textContent;
        if (!e) return { heading };
        const style = getComputedStyle(e);
        return { heading, text: e.textContent, box: e.getBoundingClientRect().toJSON(),
          fontSize: parseFloat(style.fontSize), color: style.color, background: style.backgroundImage,
          shown: e.checkVisibility({ visibilityProperty: true, opacityProperty: true }) };
      });
      check(title.text === title.heading && title.shown && title.fontSize >= 15
        && title.box.height >= title.fontSize && title.box.left >= 0 && title.box.right <= width
        && title.color === 'rgb(255, 255, 255)' && title.background.includes('rgb(0, 0, 128)'),
      `${where}, ${width} wide: the title is not readable text in the title bar: ${JSON.stringify(title)}`);
      await context.close();
    }

    // The desktop: the links lie over their tabs, and a click on each caption opens its page.
    {
      const { context, page, failures } = await open(desktop(1), file);
      const { strip, links } = await layoutOf(page);
      check(strip && strip.complete && strip.naturalHeight === stripHeight && strip.naturalWidth > 0
        && strip.src === file.replace(/\.html$/, '.png'), `${where}, 1280 wide: strip image ${JSON.stringify(strip)}`);
      check(failures.length === 0, `${where}, 1280 wide: failed requests ${failures.join(', ')}`);
      const titleShown = await page.evaluate(() => document.querySelector('.strip .title')?.checkVisibility() ?? false);
      check(!titleShown, `${where}, 1280 wide: the title is text over the strip, which shows it already`);
      check(strip && strip.width === strip.naturalWidth, `${where}: the window is not at full size at 1280 wide`);
      check(links.filter((l) => l.current === 'page').length <= 1
        && links.every((l) => l.current === null || l.href === file),
      `${where}: aria-current on ${JSON.stringify(links)}`);
      const middles = strip && captionMiddles(strip.naturalWidth, links.map((l) => l.caption));
      for (let k = 0; strip && k < links.length; k += 1) {
        const link = links[k];
        const target = `${stem(link.caption, k)}.html`;
        check(link.href === target, `${where}: link ${k} '${link.caption}' goes to ${link.href}, not ${target}`);
        const b = link.box;
        check(b.left >= strip.left - 0.01 && b.right <= strip.right + 0.01 && b.top >= strip.top - 0.01
          && b.bottom <= strip.bottom + 0.01 && b.width > 0 && b.height > 0
          && link.captionBox.width <= 1 && link.captionBox.height <= 1,
        `${where}, 1280 wide: link ${k} ${JSON.stringify(link)} is not an invisible box on the strip `
          + `${JSON.stringify(strip)}`);
        const [x, y] = middles ? [strip.left + middles[k].x, strip.top + middles[k].y]
          : [b.left + b.width / 2, b.top + b.height / 2];
        const landed = await pageOpenedBy(page, file, () => page.mouse.click(x, y));
        check(landed === target, `${where}, 1280 wide: a click on tab ${k} '${link.caption}' at (${x.toFixed(1)}, `
          + `${y.toFixed(1)}) opened ${landed ?? 'nothing'}, expected ${target}`);
      }
      await context.close();
    }

    // The phone: below the strip's title bar every tab is a text link of the page's face, large
    // enough to read and to tap, that opens its page; above the content cell, none over another.
    {
      const { context, page } = await open(phone, file);
      const { strip, main, bodyFont, links } = await layoutOf(page);
      check(strip && strip.height < strip.width * stripHeight / strip.naturalWidth - 1,
        `${where}, 375 wide: the strip shows more than its title bar: ${JSON.stringify(strip)}`);
      check(overlappingCaptions(links).length === 0,
        `${where}, 375 wide: captions overlap: ${overlappingCaptions(links).join(', ')}`);
      for (let k = 0; strip && k < links.length; k += 1) {
        const link = links[k];
        const target = `${stem(link.caption, k)}.html`;
        const b = link.box;
        check(link.captionShown && link.captionBox.width >= 4 && link.captionBox.height >= link.fontSize
          && link.fontSize >= 15
          && link.font === bodyFont && b.width >= 24 && b.height >= 24 && b.top >= strip.bottom - 0.01
          && b.bottom <= main.top + 0.01, `${where}, 375 wide: tab ${k} ${JSON.stringify(link)}, strip `
          + `${JSON.stringify(strip)}, content cell ${JSON.stringify(main)}`);
        const landed = await pageOpenedBy(page, file, () => page.mouse.click(b.left + b.width / 2, b.top + b.height / 2));
        check(landed === target, `${where}, 375 wide: a tap on tab ${k} '${link.caption}' opened `
          + `${landed ?? 'nothing'}, expected ${target}`);
      }
      await context.close();
    }

    // The site's own stylesheet restyles the phone's tabs with plain class selectors.
    {
      const context = await browser.newContext(phone);
      const page = await context.newPage();
      await page.route(`${base}site.css`, (route) => route.fulfill({ contentType: 'text/css',
        body: '.tab { background: rgb(1, 2, 3); } .caption { color: rgb(4, 5, 6); }' }));
      await page.goto(base + file, { waitUntil: 'load' });
      const styled = await page.evaluate(() => [...document.querySelectorAll('nav a')].map((a) => [
        getComputedStyle(a).backgroundColor, getComputedStyle(a.querySelector('span')).color]));
      check(styled.every(([back, color]) => back === 'rgb(1, 2, 3)' && color === 'rgb(4, 5, 6)'),
        `${where}, 375 wide: site.css does not restyle the tabs: ${JSON.stringify(styled)}`);
      await context.close();
    }

    // The text twice as large: the captions grow, and wrap where they must, and still no two overlap,
    // none reaches into the content cell and nothing scrolls sideways.
    for (const width of [320, 375]) {
      const { context, page } = await open(phoneOf(width), file);
      const before = await layoutOf(page);
      await page.addStyleTag({ content: 'html { font-size: 200%; }' });
      const after = await layoutOf(page);
      const scrollWidth = await page.evaluate(() => document.scrollingElement.scrollWidth);
      const where2 = `${where}, ${width} wide with text at 200 %`;
      check(after.links.every((l, k) => l.fontSize >= 2 * before.links[k].fontSize - 0.01),
        `${where2}: the captions did not grow: ${JSON.stringify(after.links.map((l) => l.fontSize))}`);
      check(overlappingCaptions(after.links).length === 0,
        `${where2}: captions overlap: ${overlappingCaptions(after.links).join(', ')}`);
      check(after.links.every((l) => l.box.bottom <= after.main.top + 0.01 && l.captionBox.right <= width),
        `${where2}: tabs over the content cell or beyond the screen: ${JSON.stringify(after)}`);
      check(scrollWidth <= width, `${where2}: scrolls sideways (${scrollWidth} wide)`);
      await context.close();
    }

    // Forced colours: every caption, the current tab's too, still shows against its background.
    {
      const { context, page } = await open(phone, file, { forcedColors: true });
      const forced = await page.evaluate(() => matchMedia('(forced-colors: active)').matches);
      check(forced, `${where}: forced colours are not active`);
      for (const c of await captionColours(page)) {
        check(c.shown && c.width >= 4 && c.height >= c.fontSize && c.color !== c.back,
          `${where}, 375 wide in forced colours: caption ${JSON.stringify(c)}`);
      }
      await context.close();
    }

    // The keyboard reaches every tab link, in order, each with a dotted focus rectangle, and Enter
    // opens the page of the link that has the focus.
    for (const [name, options] of [['1280 wide', desktop(1)], ['375 wide', phone]]) {
      const { context, page } = await open(options, file);
      const hrefs = await page.evaluate(() => [...document.querySelectorAll('nav a')].map((a) => a.getAttribute('href')));
      for (let k = 0; k < hrefs.length; k += 1) {
        await page.keyboard.press('Tab');
        const focus = await page.evaluate((k) => {
          const a = document.activeElement;
          const style = getComputedStyle(a);
          return { isLink: a === document.querySelectorAll('nav a')[k], focusVisible: a.matches(':focus-visible'),
            outlineStyle: style.outlineStyle, outlineWidth: parseFloat(style.outlineWidth), tag: a.outerHTML };
        }, k);
        check(focus.isLink && focus.focusVisible && focus.outlineStyle === 'dotted' && focus.outlineWidth >= 1,
          `${where}, ${name}: Tab ${k + 1} focuses ${JSON.stringify(focus)}`);
      }
      if (hrefs.length > 0) {
        const last = hrefs.length;
        const landed = await pageOpenedBy(page, file, async () => {
          for (let k = 0; k < last; k += 1) await page.keyboard.press('Tab');
          await page.keyboard.press('Enter');
        });
        check(landed === hrefs[last - 1], `${where}, ${name}: Enter on the last tab link opened ${landed ?? 'nothing'}, `
          + `expected ${hrefs[last - 1]}`);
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

    // axe-core, on the desktop and on the phone: WCAG 2.2 up to AA, and axe's best practices.
    for (const [name, options] of [['1280 wide', desktop(1)], ['375 wide', phone]]) {
      const { context, page } = await open(options, file);
      await page.addScriptTag({ content: axeSource });
      const violations = await page.evaluate(async (tags) => (await window.axe.run({ runOnly: tags })).violations
        .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), axeTags);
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
  ['site.css', ['--css', path.join(dir, 'site.css')]],
]) {
  const run = spawnSync('java', ['-jar', vnu, '--errors-only', ...args], { encoding: 'utf8' });
  check(!run.error && run.status === 0 && run.stdout.trim() === '' && run.stderr.trim() === '',
    `the Nu Html Checker on ${what}: ${run.error ?? ''} status ${run.status}\n${run.stdout}${run.stderr}`);
}

finish();
