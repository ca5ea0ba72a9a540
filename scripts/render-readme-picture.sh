#!/usr/bin/env bash
# Remakes docs/main-window.png, the README's picture of the main window, and docs/color-schemes.png,
# the window in three colour schemes side by side, rendered off-screen by the program's own code at
# one image pixel per layout pixel. Run after a build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
render="$root/build/bin/paneweaver-render"
[ -x "$render" ] || { echo "build first: $render is missing" >&2; exit 1; }
# The destination chooser shows the folder the picture is made in.
site="${TMPDIR:-/tmp}/paneweaver-readme/my-site"
rm -rf "$(dirname "$site")"
mkdir -p "$site/images" "$site/styles"
cd "$site"
"$render" "$root/docs/main-window.png" Home "About us" Products Contact
"$render" --colors teal,lilac,night "$root/docs/color-schemes.png" Home Plants Contact
cd /
rm -rf "$(dirname "$site")"
echo "wrote docs/main-window.png and docs/color-schemes.png"
