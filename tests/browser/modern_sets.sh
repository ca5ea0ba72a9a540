#!/usr/bin/env bash
# Makes modern page sets with the batch program and checks each in Chromium (modern.test.mjs, and
# dark.test.mjs for the set with dark colours).
# Usage: modern_sets.sh NODE PANEWEAVER_BATCH PANEWEAVER_TAB_GEOMETRY
set -euo pipefail
node=$1 batch=$2 geometry=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/five" "$work/wide" "$work/dark"
"$batch" --quiet --pages modern --out "$work/five" --title "Pixel Garden" Home Plants Seeds Tools Contact
"$batch" --quiet --pages modern --lang de --size 640x400 --out "$work/wide" --title "Grüße & <Gärten>" \
  Start "Über uns" Kontakt
# A head cell of the author's: a description, an icon and a stylesheet of the site's, kept by the
# next run.
printf 'main { line-height: 1.4; }\n' > "$work/five/garden.css"
leaf='<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><circle cx="8" cy="8" r="6" fill="green"/></svg>'
printf '%s\n' "$leaf" > "$work/five/leaf.svg"
head='<meta name="description" content="Plants for small gardens">\n<link rel="icon" href="leaf.svg" type="image/svg+xml">\n<link rel="stylesheet" href="garden.css">'
sed -i "s|^\(<!-- \*\*\*\*\*\*\*\*\* Insert your own head code from here \*\*\*\*\*\*\*\*\* -->\)\$|\1\n$head|" \
  "$work/five/home.html"
"$batch" --quiet --site "$work/five"
grep -q 'href="garden.css"' "$work/five/home.html" || { echo "modern_sets.sh: the head cell was not kept" >&2; exit 1; }
# The site's own head fields: a description and an icon in the site's folder, in every page.
printf '%s\n' "$leaf" > "$work/wide/icon.svg"
"$batch" --quiet --site "$work/wide" --description "Gärten & <Grüße> für alle" --icon icon.svg
grep -q '<link rel="icon" href="icon.svg" type="image/svg+xml">' "$work/wide/kontakt.html" \
  || { echo "modern_sets.sh: the site's icon is not linked" >&2; exit 1; }
"$node" "$here/modern.test.mjs" "$work/five" "$geometry"
"$node" "$here/modern.test.mjs" "$work/wide" "$geometry"
# A scheme of the site's own colours, and a dark one for browsers that prefer it.
"$batch" --quiet --pages modern --colors teal --dark-colors night --out "$work/dark" --title "Night Garden" \
  Home Plants Contact
"$node" "$here/dark.test.mjs" "$work/dark"
