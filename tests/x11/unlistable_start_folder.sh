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
if [ "$(id -u)" = 0 ]; then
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
(cd "$drop" && HOME=$work exec "${as[@]}" "$program") 2>"$work/stderr" &
pid=$!
# A report at start-up may come before the window; it is acknowledged.
for _ in $(seq 100); do
  xdotool search --name '^Paneweaver v[0-9.]+$' >/dev/null 2>&1 && break
  report=$(xdotool search --name '^Paneweaver$' 2>/dev/null | head -1)
  [ -n "$report" ] && xdotool windowfocus --sync "$report" key Return 2>/dev/null
  sleep 0.2
done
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
