#!/usr/bin/env bash
# Remakes the README's pictures of generated pages as a browser shows them:
#   docs/generated-page.png   a classic page on a desktop;
#   docs/modern-page-phone.png a modern page on a phone-sized viewport (375 x 667 CSS pixels,
#                              2 device pixels per CSS pixel).
# paneweaver-batch writes each page set into a temporary folder, some HTML goes into the home
# page's content cell, and headless Chromium takes the screenshot. Run after a build.
# Usage: scripts/render-page-picture.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
batch="$build/bin/paneweaver-batch"
[ -x "$batch" ] || { echo "build first: $batch is missing" >&2; exit 1; }
command -v chromium >/dev/null || { echo "chromium is missing (apt-get install chromium)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# screenshot PAGE PICTURE WIDTH,HEIGHT SCALE
screenshot() {
  chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --hide-scrollbars --user-data-dir="$work/profile" \
    --window-size="$3" --force-device-scale-factor="$4" --screenshot="$root/docs/$2" "file://$1" \
    >/dev/null 2>"$work/chromium.log" || { cat "$work/chromium.log" >&2; exit 1; }
  echo "wrote docs/$2"
}

mkdir "$work/classic" "$work/modern"
"$batch" --quiet --out "$work/classic" --title "My site" Home "About us" Products Contact
"$batch" --quiet --pages modern --lang en --out "$work/modern" --title "My site" Home "About us" Products Contact

# The page's own HTML goes between the two marked comments (classic pages are CRLF text, modern
# pages LF).
perl -0pi -e 's{(Insert your own HTML code from here \*+ -->\r\n).*?(\r\n<!-- \*+ Do not change the code after this mark)}{$1<H3>Welcome to My site</H3>\r\n<P>Everything in this grey cell is the page\x27s own HTML, typed between the two marked\r\ncomments of <TT>home.html</TT>. The tabs above are one picture with an image map:\r\na click on <B>About us</B> opens <TT>aboutus.html</TT>.</P>$2}s' \
  "$work/classic/home.html"
perl -0pi -e 's{(Insert your own HTML code from here \*+ -->\n).*?(<!-- \*+ Do not change the code after this mark)}{$1<h2>Welcome to My site</h2>\n<p>Everything in this grey cell is the page\x27s own HTML, typed between the two marked\ncomments of <code>home.html</code>. The tabs above are links to the other pages:\na tap on <b>About us</b> opens <code>aboutus.html</code>.</p>\n$2}s' \
  "$work/modern/home.html"
for page in "$work/classic/home.html" "$work/modern/home.html"; do
  grep -q "Welcome to My site" "$page" || { echo "the content cell's markers were not found in $page" >&2; exit 1; }
done

# The classic page's window is 485 x (308 + 71) pixels, centred with the body's margins around it.
screenshot "$work/classic/home.html" generated-page.png 560,420 1
# On a phone the title bar scales to the width and the tab row becomes text tabs.
screenshot "$work/modern/home.html" modern-page-phone.png 375,667 2
