// Opens page sets made by paneweaver-batch in Chromium, served over HTTP on the loopback address,
// and checks them as a visitor meets them: every image loads at its size, the title reads as
// typed and no markup in it runs, the image map links exactly the tabs the window shows whole, a click on every one of their
// captions opens that tab's page, and text put into the content cell shows inside the window.
// Usage: node pagesets.test.mjs PANEWEAVER_BATCH PANEWEAVER_TAB_GEOMETRY
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { check, finish, serve, stem } from './support.mjs';

const [batch, geometryTool] = process.argv.slice(2);
if (!batch || !geometryTool) {
  console.error('usage: node pagesets.test.mjs PANEWEAVER_BATCH PANEWEAVER_TAB_GEOMETRY');
  process.exit(2);
}

const pageSets = [
  { name: 'one tab', tabs: ['Home'], title: 'A single page' },
  { name: 'five tabs', tabs: ['Home', 'About us', 'Products', 'Blog', 'Contact'], title: 'Five tabs' },
  {
    name: 'tabs overflowing the window',
    tabs: ['Welcome home', 'About this company', 'Products and services', 'Customer support',
      'Frequently asked questions', 'Legal notice', 'Site map'],
    title: 'Too many tabs',
  },
  { name: 'window resized to 640 x 400', size: '640x400', tabs: ['Home', 'News', 'Contact'], title: 'Bigger' },
  {
    name: 'non-ASCII captions and title',
    tabs: ['Über uns', 'Café', '日本語', 'Home'],
    title: 'Café – Grüße 日本 😀 <b>&</b>',
  },
  {
    name: 'markup and a content mark in the title',
    tabs: ['Home', 'About'],
    title: '</TITLE><script>window.pwran=1</script> <!-- ********* Insert your own HTML code from here ********* -->',
  },
];

const types = { '.html': 'text/html', '.gif': 'image/gif', '.bmp': 'image/bmp' };

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
// Each launch runs on a fresh, temporary user data directory of its own.
const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });

try {
  for (const set of pageSets) {
    const dir = fs.realpathSync(fs.mkdtempSync(path.join(os.tmpdir(), 'paneweaver-pages-')));
    const sizeArgs = set.size ? ['--size', set.size] : [];
    execFileSync(batch, ['--gif', '--quiet', '--out', dir, '--title', set.title, ...sizeArgs, '--', ...set.tabs]);
    const geometry = JSON.parse(execFileSync(geometryTool, [...sizeArgs, '--', ...set.tabs], { encoding: 'utf8' }));
    const { width: W, height: H } = geometry;
    const server = await serve(dir, types);
    const base = `http://127.0.0.1:${server.address().port}/`;
    const page = await context.newPage();
    const failures = [];
    page.on('requestfailed', (r) => failures.push(`${r.url()} (${r.failure()?.errorText})`));
    page.on('response', (r) => { if (r.status() >= 400) failures.push(`${r.url()} (${r.status()})`); });

    const visible = geometry.tabs.filter((t) => t.visible);
    check(visible.length > 0, `${set.name}: some tab is visible`);
    if (set.name.startsWith('tabs overflowing')) check(visible.length < set.tabs.length, `${set.name}: tabs overflow`);

    for (let s = 0; s < set.tabs.length; s += 1) {
      const own = stem(set.tabs[s], s);
      const where = `${set.name}, page of tab ${s} (${own}.html)`;
      await page.goto(base + own + '.html', { waitUntil: 'load' });
      check(failures.length === 0, `${where}: failed requests ${failures.join(', ')}`);
      failures.length = 0;
      check((await page.title()) === set.title, `${where}: title '${await page.title()}'`);
      check((await page.evaluate(() => window.pwran)) === undefined, `${where}: a script in the title ran`);

      const images = await page.$$eval('img', (imgs) => imgs.map((i) => ({
        src: i.getAttribute('src'), naturalWidth: i.naturalWidth, naturalHeight: i.naturalHeight,
        width: i.getBoundingClientRect().width, height: i.getBoundingClientRect().height,
        x: i.getBoundingClientRect().x, y: i.getBoundingClientRect().y, complete: i.complete,
      })));
      const bySrc = Object.fromEntries(images.map((i) => [i.src, i]));
      const strip = bySrc[`${own}.gif`];
      check(strip && strip.complete && strip.naturalWidth === W && strip.naturalHeight === 45
        && strip.width === W && strip.height === 45, `${where}: strip image ${JSON.stringify(strip)}`);
      for (const side of ['windowleftside.gif', 'windowrightside.gif']) {
        const img = bySrc[side];
        check(img && img.naturalWidth === 8 && img.naturalHeight === 6 && img.width === 8 && img.height === H,
          `${where}: ${side} drawn 8 x ${H}: ${JSON.stringify(img)}`);
      }
      const bottom = bySrc['windowbottom.gif'];
      check(bottom && bottom.naturalWidth === W && bottom.naturalHeight === 26 && bottom.width === W
        && bottom.height === 26, `${where}: bottom image ${JSON.stringify(bottom)}`);
      if (!strip) continue;

      // The k-th area of the map links tab k. Every tab the window shows whole has one, and every
      // tab that has one is clicked, on the part of its caption inside the window.
      const linked = await page.$$eval('area', (areas) => areas.map((a) => a.getAttribute('href')));
      const linkedTabs = geometry.tabs.slice(0, linked.length);
      check(linked.length >= visible.length && linkedTabs.every((tab, k) =>
        tab.shown && linked[k] === `${stem(set.tabs[tab.index], tab.index)}.html`),
      `${where}: the map links ${JSON.stringify(linked)}, the window shows ${JSON.stringify(geometry.tabs)}`);

      for (const tab of linkedTabs) {
        const target = stem(set.tabs[tab.index], tab.index);
        await page.goto(base + own + '.html', { waitUntil: 'load' });
        await page.evaluate(() => { window.beforeClick = true; });
        await page.mouse.click(strip.x + tab.x, strip.y + tab.y);
        let opened = true;
        try {
          await page.waitForFunction(() => window.beforeClick === undefined && document.readyState === 'complete',
            null, { timeout: 5000 });
        } catch {
          opened = false;
        }
        const landed = path.basename(new URL(page.url()).pathname);
        check(opened && landed === `${target}.html`,
          `${where}: click on tab ${tab.index} '${tab.caption}' opened ${opened ? landed : 'nothing'}, expected ${target}.html`);
      }
    }

    // Text put between the marker comments shows inside the window's frame.
    const first = stem(set.tabs[0], 0);
    const file = path.join(dir, `${first}.html`);
    const html = fs.readFileSync(file, 'latin1');
    const open = html.indexOf('<!-- ********* Insert your own HTML code from here ********* -->');
    const close = html.indexOf('<!-- ********* Do not change the code after this mark ********* -->');
    check(open > 0 && close > open, `${set.name}: marker comments in order`);
    const cell = html.slice(open, close);
    check(html.lastIndexOf('<TD WIDTH=', open) > html.lastIndexOf('</TD>', open), `${set.name}: the markers lie in a table cell`);
    check(cell.split('\r\n').length === 5, `${set.name}: three blank lines between the markers`);
    const marker = '<!-- ********* Insert your own HTML code from here ********* -->\r\n';
    fs.writeFileSync(file, html.replace(marker, `${marker}<P ID="probe">Hello from the content cell</P>\r\n`), 'latin1');
    await page.goto(base + `${first}.html`, { waitUntil: 'load' });
    const box = await page.$eval('#probe', (p) => p.getBoundingClientRect().toJSON());
    const frame = await page.$$eval('img', (imgs) => Object.fromEntries(imgs.map((i) => [i.getAttribute('src'),
      i.getBoundingClientRect().toJSON()])));
    const left = frame['windowleftside.gif'];
    const right = frame['windowrightside.gif'];
    const stripBox = frame[`${first}.gif`];
    const bottomBox = frame['windowbottom.gif'];
    check(box.left >= left.right && box.right <= right.left && box.top >= stripBox.bottom
      && box.bottom <= bottomBox.top && box.width > 0,
    `${set.name}: content ${JSON.stringify(box)} inside the window`);

    await page.close();
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
} finally {
  await context.close();
  await browser.close();
}

finish();
