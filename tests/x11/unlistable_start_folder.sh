#!/usr/bin/env bash
# Started in a folder it may write to but not list, the program keeps that folder as the
# destination: "Generate!" writes the page set there. Root may list any folder, so when the check
# runs as root the program runs as the unprivileged user "nobody".
# Usage: unlistable_start_folder.sh PROGRAM   (run under xvfb-run)
set -u
program=$1
. "$(dirname "$0")/start_program.sh"

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
chmod 0755 "$work"
drop=$work/drop
mkdir -p "$drop/sub"
as=()
user=$(id -un)
if [ "$(id -u)" = 0 ]; then
  user=nobody
  chown -R 65534:65534 "$drop"
  if [ -n "${XAUTHORITY:-}" ]; then
    cp "$XAUTHORITY" "$work/xauthority" && chown 65534 "$work/xauthority"
    export XAUTHORITY=$work/xauthority
  fi
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  # The build folder may be private to root (a clone in a mktemp folder): run a copy from here.
  cp "$program" "$work/paneweaver" && program=$work/paneweaver
  "${as[@]}" test -x "$program" || fail "the user nobody cannot run $program"
fi
chmod 0300 "$drop" # write and search, no read

# The check is of the program, not of the X server: the user it runs as must reach the display
# before it starts. What that user was refused is shown when it never does.
display_reached=
for _ in $(seq 50); do
  "${as[@]}" xdotool getmouselocation >/dev/null 2>"$work/display" && display_reached=1 && break
  sleep 0.2
done
[ -n "$display_reached" ] \
  || fail "the user $user cannot open display $DISPLAY: $(cat "$work/display");" \
          "XAUTHORITY=${XAUTHORITY:-} ($(ls -l "${XAUTHORITY:-/dev/null}" 2>&1))"

# Starts the program in $drop and waits for its main window; a report at start-up may come before
# the window, and is acknowledged. Fails when the program ends first.
start_in_drop() {
  (cd "$drop" && HOME=$work exec "${as[@]}" "$program") 2>"$work/stderr" &
  pid=$!
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 1
    xdotool search --name '^Paneweaver v[0-9.]+$' >/dev/null 2>&1 && return 0
    report=$(xdotool search --name '^Paneweaver$' 2>/dev/null | head -1)
    [ -n "$report" ] && xdotool windowfocus --sync "$report" key Return 2>/dev/null
    sleep 0.2
  done
  return 0
}
if ! start_in_drop; then
  # Once an X server refused a client that had just reached it. That is shown, and the program
  # gets a second start.
  echo "the program ended at start: $(cat "$work/stderr"); starting it again"
  start_in_drop || fail "the program ended at start: $(cat "$work/stderr")"
fi
wait_for_window

xdotool type --delay 20 "Home"; xdotool key Return
# "Generate!" at client (372, 32) + (36, 12).
xdotool mousemove --window "$wid" 412 67 click 1
for _ in $(seq 50); do [ -f "$drop/windowbottom.bmp" ] && break; sleep 0.1; done
for f in home.bmp home.html windowleftside.bmp windowrightside.bmp windowbottom.bmp; do
  [ -f "$drop/$f" ] || fail "missing $f in the start folder; it holds: $(ls -A "$drop")"
done
kill -0 "$pid" 2>/dev/null || fail "the program ended"
echo "1 passed, 0 failed"
