#!/usr/bin/env bash
# The program started with no display must say so in one line and exit with status 1, not abort.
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
  [ "$(wc -l <"$err")" -eq 1 ] || fail "DISPLAY='$display': expected one line on stderr, got: $(cat "$err")"
  grep -q "no display found" "$err" || fail "DISPLAY='$display': unexpected message: $(cat "$err")"
  rm -f "$err"
done
echo "1 passed, 0 failed"
