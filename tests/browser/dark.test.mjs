// Opens a modern page set made with dark colours in Chromium and checks that each page shows its
// light strip and frame pieces, in the light colours, where the browser prefers a light colour
// scheme, and the dark ones where it prefers a dark scheme: the screenshot of the strip is exactly
// the PNG it should show, pixel for pixel, and differs from the other one; the focus rectangle
// is in the scheme's text colour. axe-core finds no violation of WCAG 2.2 AA in either; under forced
// colours the tab captions still show.
// Usage: node dark.test.mjs PAGE_SET_DIR
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { check, compareInPage, finish, launchChromium, serve } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [dirArgument] = process.argv.slice(2);
if (!dirArgument) {
  console.error('usage: node dark.test.mjs PAGE_SET_DIR');
  process.exit(2);
}
const dir = fs.realpathSync(dirArgument);
const pageFiles = fs.readdirSync(dir).filter((f) => f.endsWith('.html')).sort();
const types = { '.html': 'text/html', '.png': 'image/png', '.css': 'text/css' };
const axeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];
const axeSource = fs.readFileSync(path.join(here, 'node_modules/axe-core/axe.min.js'), 'utf8');

const browser = await launchChromium();
const server = await serve(dir, types);
const base = `http://127.0.0.1:${server.address().port}/`;

for (const file of pageFiles) {
  const own = file.replace(/\.html$/, '');
  for (const scheme of ['light', 'dark']) {
    const where = `${file}, ${scheme}`;
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1,
      colorScheme: scheme });
    const page = await context.newPage();
    const failed = [];
    page.on('requestfailed', (r) => failed.push(r.url()));
    page.on('response', (r) => { if (r.status() >= 400) failed.push(r.url()); });
    await page.goto(base + file, { waitUntil: 'load' });
    check(failed.length === 0, `${where}: requests failed: ${failed.join(' ')}`);

    const suffix = scheme === 'dark' ? '-dark' : '';
    const other = scheme === 'dark' ? '' : '-dark';
    const shown = await page.evaluate(() => ({
      strip: new URL(document.querySelector('.strip img').currentSrc).pathname,
      bottom: new URL(document.querySelector('img.bottom').currentSrc).pathname,
      side: getComputedStyle(document.querySelector('.side.left')).backgroundImage,
      background: getComputedStyle(document.documentElement).backgroundColor,
    }));
    check(shown.strip === `/${own}${suffix}.png`, `${where}: the strip shows ${shown.strip}`);
    check(shown.bottom === `/windowbottom${suffix}.png`, `${where}: the bottom piece shows ${shown.bottom}`);
    check(shown.side.includes(`windowleftside${suffix}.png`), `${where}: the left piece is ${shown.side}`);

    const shot = await page.locator('.strip img').screenshot();
    const same = await compareInPage(page, shot, [`${base}${own}${suffix}.png`], 1, true);
    check(same.ok, `${where}: the strip is not ${own}${suffix}.png: ${same.why}`);
    const notOther = await compareInPage(page, shot, [`${base}${own}${other}.png`], 1, true);
    check(!notOther.ok, `${where}: the strip is also ${own}${other}.png`);

    // The keyboard's focus rectangle is drawn in the scheme's text colour.
    await page.keyboard.press('Tab');
    const focus = await page.evaluate(() => ({ link: document.activeElement.matches('a.tab'),
      outline: getComputedStyle(document.activeElement).outlineColor,
      text: getComputedStyle(document.documentElement).color }));
    check(focus.link && focus.outline === focus.text, `${where}: the focus rectangle ${JSON.stringify(focus)}`);

    await page.addScriptTag({ content: axeSource });
    const violations = await page.evaluate(async (tags) => (await window.axe.run({ runOnly: tags })).violations
      .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), axeTags);
    check(violations.length === 0, `${where}: axe-core reports ${violations.join('; ')}`);
    await context.close();

    // Forced colours win over both schemes: the page's colours are the system's, and on a phone
    // every tab's caption still shows as text.
    const forced = await browser.newContext({ viewport: { width: 375, height: 667 }, deviceScaleFactor: 1,
      colorScheme: scheme, forcedColors: 'active' });
    const phonePage = await forced.newPage();
    await phonePage.goto(base + file, { waitUntil: 'load' });
    const captions = await phonePage.evaluate(() => [...document.querySelectorAll('nav a .caption')]
      .map((c) => {
        const own = getComputedStyle(c.parentElement).backgroundColor;
        return { shown: c.checkVisibility({ visibilityProperty: true }), color: getComputedStyle(c).color,
          back: /rgba\(.*, 0\)$/.test(own) ? getComputedStyle(document.documentElement).backgroundColor : own };
      }));
    check(captions.length > 0 && captions.every((c) => c.shown), `${where}, forced colours: a caption is hidden`);
    check(captions.every((c) => c.color !== c.back), `${where}, forced colours: captions in the background colour`);
    await forced.close();
  }
}

await browser.close();
server.close();
finish();
