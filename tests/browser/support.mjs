// What the browser tests share: a static server for a page set on the loopback address, the tool's
// stem rule, and the tally of checks that ends in the runner's closing line.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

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
