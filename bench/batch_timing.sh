#!/usr/bin/env bash
# Times the whole batch program for 1 and for 200 tabs and prints its peak memory.
# Usage: bench/batch_timing.sh [BUILD_DIR]   (after a build)
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
batch="$build/bin/paneweaver-batch"
[ -x "$batch" ] || { echo "build first: $batch is missing" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package 'time')" >&2; exit 1; }

for tabs in 1 200; do
  out=$(mktemp -d)
  names=()
  for i in $(seq "$tabs"); do names+=("Tab $i"); done
  report=$(mktemp)
  /usr/bin/time -v "$batch" --quiet --gif --out "$out" -- "${names[@]}" 2>"$report" >/dev/null
  wall=$(grep 'Elapsed (wall clock)' "$report" | awk '{print $NF}')
  peak=$(grep 'Maximum resident set size' "$report" | awk '{print $NF}')
  files=$(find "$out" -type f | wc -l)
  printf '%4d tabs: %s wall, peak memory %d KiB, %d files\n' "$tabs" "$wall" "$peak" "$files"
  rm -rf "$out" "$report"
done
