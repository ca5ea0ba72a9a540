#!/usr/bin/env bash
# The program started with no display must say so in a line of its own and exit with status 1, not
# abort; a display that refuses is named, indented, under that line, and Qt's advice to reinstall
# is not passed on.
set -u
program=$1
fail() { echo "FAIL: $*"; exit 1; }

for display in "" ":97"; do
  err=$(mktemp)
  if [ -z "$display" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>"$err" </dev/null
  else
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" 2>"$err" </dev/null
  fi
  status=$?
  [ "$status" -eq 1 ] || fail "DISPLAY='$display': exit status $status, expected 1 ($(cat "$err"))"
  head -1 "$err" | grep -q "^paneweaver: no display found" || fail "DISPLAY='$display': unexpected message: $(cat "$err")"
  if [ -z "$display" ]; then
    [ "$(wc -l <"$err")" -eq 1 ] || fail "no DISPLAY: expected one line on stderr, got: $(cat "$err")"
  else
    tail -n +2 "$err" | grep -q "^  .*$display" || fail "DISPLAY='$display': the display is not named: $(cat "$err")"
    ! grep -qi "reinstall" "$err" || fail "DISPLAY='$display': Qt's advice is passed on: $(cat "$err")"
  fi
  rm -f "$err"
done
echo "1 passed, 0 failed"
