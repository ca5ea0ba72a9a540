#!/usr/bin/env bash
# With no window manager to hold the main window to its size limits, other programs can resize it
# to any size. The window must go back within 160x100 to 8192x8192, and a generation after such a
# resize must see the window's real size.
# Usage: resize_from_outside.sh PROGRAM   (run under xvfb-run, which starts no window manager)
set -u
program=$1
. "$(dirname "$0")/start_program.sh"
start_program "$program"

size() { eval "$(xdotool getwindowgeometry --shell "$wid")"; echo "${WIDTH}x$HEIGHT"; }
# Resizes the window from outside and waits for the size it settles at.
expect_size_after_resize() {
  local got
  xdotool windowsize "$wid" "$1" "$2"
  for _ in $(seq 50); do got=$(size); [ "$got" = "$3" ] && return 0; sleep 0.1; done
  fail "resized from outside to $1x$2, the window is $got, expected $3"
}

xdotool type --delay 20 "Home"; xdotool key Return
expect_size_after_resize 10 10 160x100

# "Generate!" is eight Tab stops after the entry field (past the page form, the colours and
# "Site...").
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab space
for _ in $(seq 50); do [ -f windowbottom.bmp ] && break; sleep 0.1; done
[ -f windowbottom.bmp ] || fail "no page set was written; folder holds: $(ls)"
grep -q '<TD WIDTH=144>' home.html \
  || fail "home.html lacks the content cell of a 160-pixel window: $(grep -o '<TD WIDTH=[-0-9]*>' home.html)"
# 45 rows of 160 pixels at 3 bytes each, after 54 bytes of headers.
[ "$(stat -c %s home.bmp)" = 21654 ] || fail "home.bmp is $(stat -c %s home.bmp) bytes"

expect_size_after_resize 100 400 160x400
expect_size_after_resize 300 20 300x100
expect_size_after_resize 9000 9000 8192x8192
kill -0 "$pid" 2>/dev/null || fail "the program ended"
echo "1 passed, 0 failed"
