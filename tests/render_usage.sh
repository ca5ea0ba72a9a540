#!/usr/bin/env bash
# paneweaver-render answers --help and -h with its usage line on stdout and status 0, and writes
# no file; without arguments it gives the same line on stderr and status 2.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
usage="usage: paneweaver-render [--colors NAME,...] OUT.png [TAB...]"

cd "$work"
for flag in --help -h; do
  out=$("$program" "$flag" 2>"$work/err")
  status=$?
  [ "$status" = 0 ] || fail "$flag: exit status $status"
  [ "$out" = "$usage" ] || fail "$flag: printed '$out'"
  [ ! -s "$work/err" ] || fail "$flag: wrote to stderr: $(cat "$work/err")"
  rm -f "$work/err"
  [ -z "$(ls -A)" ] || fail "$flag: wrote $(ls -A)"
done
out=$("$program" 2>&1 >/dev/null)
status=$?
[ "$status" = 2 ] || fail "no arguments: exit status $status"
[ "$out" = "$usage" ] || fail "no arguments: said '$out'"
echo "1 passed, 0 failed"
