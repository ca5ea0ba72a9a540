#!/usr/bin/env bash
# Drives the real program on an X server as a user would: types two tab names and a title with
# the keyboard, presses "Generate!" with the mouse, and checks what lands in the folder.
# Usage: drive_real_window.sh PROGRAM [SCREENSHOT.png]   (run under xvfb-run)
set -u
program=$1
shot=${2:-}
. "$(dirname "$0")/start_program.sh"
# Root shells, cron and CI have no runtime folder named: a normal run is quiet all the same.
unset XDG_RUNTIME_DIR
start_program "$program"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 485 ] && [ "$HEIGHT" = 308 ] || fail "window is ${WIDTH}x${HEIGHT}, expected 485x308"

# The entry field has the focus at start: type, Enter adds.
xdotool type --delay 20 "Home"; xdotool key Return
xdotool type --delay 20 "About us"; xdotool key Return
# Click into the title field (client 56+, 228+ under the 4/23 frame), replace its text.
xdotool mousemove --window "$wid" 200 262 click --repeat 3 1
xdotool key ctrl+a; xdotool type --delay 20 "My site"
for _ in $(seq 50); do
  name=$(xdotool getwindowname "$wid")
  [ "$name" = "My site" ] && break
  sleep 0.1
done
[ "$name" = "My site" ] || fail "desktop title is '$name', expected 'My site'"

# "Generate!" at client (372, 32) + (36, 12).
xdotool mousemove --window "$wid" 412 67 click 1
for _ in $(seq 50); do [ -f windowbottom.gif ] && break; sleep 0.1; done
[ -n "$shot" ] && import -window root "$shot" 2>/dev/null

for f in home.bmp home.gif home.html aboutus.bmp aboutus.gif aboutus.html windowleftside.bmp windowleftside.gif \
         windowrightside.bmp windowrightside.gif windowbottom.bmp windowbottom.gif; do
  [ -f "$f" ] || fail "missing $f; folder holds: $(ls)"
done
[ "$(stat -c %s home.bmp)" = 65574 ] || fail "home.bmp is $(stat -c %s home.bmp) bytes"
grep -q '<HEAD><TITLE>My site</TITLE></HEAD>' home.html || fail "home.html lacks the title"
[ "$(grep -c '<AREA ' home.html)" = 2 ] || fail "home.html should link both tabs"
kill -0 "$pid" 2>/dev/null || fail "the program ended"

# Dragging the title bar moves the window; dragging the size grip and the left edge resizes it.
geometry() { eval "$(xdotool getwindowgeometry --shell "$wid")"; echo "$X,$Y ${WIDTH}x$HEIGHT"; }
expect_geometry() {
  local got
  for _ in $(seq 30); do got=$(geometry); [ "$got" = "$1" ] && return 0; sleep 0.1; done
  fail "after $2 the window is at $got, expected $1"
}
start=$(geometry); x0=${start%%,*}; rest=${start#*,}; y0=${rest%% *}
xdotool mousemove --window "$wid" 200 12 mousedown 1 mousemove_relative --sync 50 40 mouseup 1
expect_geometry "$((x0 + 50)),$((y0 + 40)) 485x308" "dragging the title bar"
xdotool mousemove --window "$wid" 477 300 mousedown 1 mousemove_relative --sync 100 60 mouseup 1
expect_geometry "$((x0 + 50)),$((y0 + 40)) 585x368" "dragging the size grip"
xdotool mousemove --window "$wid" 1 150 mousedown 1 mousemove_relative --sync -- -30 0 mouseup 1
expect_geometry "$((x0 + 20)),$((y0 + 40)) 615x368" "dragging the left edge"

# "Help" (client 292, 32) shows the help window; closing the main window by its close box
# (columns W-22..W-7, rows 6..19; W is 615 now) then ends the program, help window and all.
xdotool mousemove --window "$wid" 330 67 click 1
help=$(timeout 10 xdotool search --sync --name '^Help$' | head -1)
[ -n "$help" ] || fail "the help window did not appear"
xdotool mousemove --window "$wid" 600 12 click 1
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program still runs after its main window was closed"
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "the program ended with status $status"
[ -s "$work/stderr" ] && fail "a normal run printed on stderr: $(cat "$work/stderr")"
echo "1 passed, 0 failed"
