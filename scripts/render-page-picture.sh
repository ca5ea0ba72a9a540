#!/usr/bin/env bash
# Remakes docs/generated-page.png, the README's picture of a generated page as a browser shows it:
# paneweaver-batch writes a page set with GIFs into a temporary folder, some HTML goes into the
# home page's content cell, and headless Chromium takes the screenshot. Run after a build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
batch="$root/build/bin/paneweaver-batch"
[ -x "$batch" ] || { echo "build first: $batch is missing" >&2; exit 1; }
command -v chromium >/dev/null || { echo "chromium is missing (apt-get install chromium)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/site"
"$batch" --quiet --gif --out "$work/site" --title "My site" Home "About us" Products Contact

# The page's own HTML goes between the two marked comments (the pages are CRLF text).
perl -0pi -e 's{(Insert your own HTML code from here \*+ -->\r\n).*?(\r\n<!-- \*+ Do not change the code after this mark)}{$1<H3>Welcome to My site</H3>\r\n<P>Everything in this grey cell is the page\x27s own HTML, typed between the two marked\r\ncomments of <TT>home.html</TT>. The tabs above are one picture with an image map:\r\na click on <B>About us</B> opens <TT>aboutus.html</TT>.</P>$2}s' \
  "$work/site/home.html"
grep -q "Welcome to My site" "$work/site/home.html" || { echo "the content cell's markers were not found" >&2; exit 1; }

# The page's window is 485 x (308 + 71) pixels, centred with the body's margins around it.
chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --hide-scrollbars --user-data-dir="$work/profile" \
  --window-size=560,420 --screenshot="$root/docs/generated-page.png" "file://$work/site/home.html" \
  >/dev/null 2>"$work/chromium.log" || { cat "$work/chromium.log" >&2; exit 1; }
echo "wrote docs/generated-page.png"
