#!/usr/bin/env bash
# Makes modern page sets with the batch program and checks each in Chromium (modern.test.mjs).
# Usage: modern_sets.sh NODE PANEWEAVER_BATCH PANEWEAVER_TAB_GEOMETRY
set -euo pipefail
node=$1 batch=$2 geometry=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/five" "$work/wide"
"$batch" --quiet --pages modern --out "$work/five" --title "Pixel Garden" Home Plants Seeds Tools Contact
"$batch" --quiet --pages modern --lang de --size 640x400 --out "$work/wide" --title "Grüße & <Gärten>" \
  Start "Über uns" Kontakt
"$node" "$here/modern.test.mjs" "$work/five" "$geometry"
"$node" "$here/modern.test.mjs" "$work/wide" "$geometry"
