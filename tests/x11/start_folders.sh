#!/usr/bin/env bash
# The start folder as the system names it. Started in a folder that was removed before, the
# program reports the I/O error and then has the home folder as destination, never "/". Started
# in "caf\xe9" beside "caf\xef\xbf\xbd" (one a Latin-1 byte, the other the UTF-8 replacement
# character: the same text once decoded carelessly), it writes into "caf\xe9" and nothing into the
# sibling; the tree then shows both apart, and entering the sibling from it writes there.
# Usage: start_folders.sh PROGRAM [SCREENSHOT-PREFIX]   (run under xvfb-run)
set -u
program=$(realpath "$1")
shot=${2:-}
. "$(dirname "$0")/start_program.sh"
unset XDG_RUNTIME_DIR

work=$(mktemp -d)
cache=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work" "$cache"' EXIT
home=$work/home
mkdir "$home"
touch "$work/stamp"
set_files=(home.bmp home.html windowleftside.bmp windowrightside.bmp windowbottom.bmp)

# start_in FOLDER [remove]: starts the program in FOLDER with HOME=$home, removing FOLDER first
# when asked; its errors go to $work/stderr. Its cache (the UI face it keeps) goes to $cache, so
# that the home folder holds only what a run writes and the tree shows no folder of it.
start_in() {
  if [ "${2:-}" = remove ]; then
    (cd "$1" && rmdir "$1" && HOME=$home XDG_CACHE_HOME=$cache exec "$program") 2>"$work/stderr" &
  else
    (cd "$1" && HOME=$home XDG_CACHE_HOME=$cache exec "$program") 2>"$work/stderr" &
  fi
  pid=$!
  tab_added=
}
stop() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=; }
# The report box, captioned with the program's name alone, or nothing.
report_window() { xdotool search --onlyvisible --name '^Paneweaver$' 2>/dev/null | head -1; }
screenshot() { [ -n "$shot" ] && import -window root "$shot-$1.png" 2>/dev/null; }
# written_set_outside FOLDER...: sets made since the start in "/", under $work or one level below
# either, but not in the folders named.
written_set_outside() {
  local found
  found=$(for top in / "$work"; do
            find "$top" -maxdepth 2 -name windowbottom.bmp -newer "$work/stamp" 2>/dev/null
          done)
  for folder in "$@"; do found=$(LC_ALL=C grep -avxF "$folder/windowbottom.bmp" <<<"$found"); done
  echo "$found"
}

# generate_into FOLDER: adds the tab "Home" on the program's first call, presses "Generate!"
# (client (372, 32) + (36, 12)) and waits for the set in FOLDER.
generate_into() {
  if [ -z "$tab_added" ]; then
    xdotool type --delay 20 "Home"; xdotool key Return
    tab_added=1
  fi
  xdotool mousemove --window "$wid" 412 67 click 1
  for _ in $(seq 50); do [ -f "$1/windowbottom.bmp" ] && break; sleep 0.1; done
  for f in "${set_files[@]}"; do
    [ -f "$1/$f" ] || fail "missing $f in $1; it holds: $(ls -A "$1"); sets elsewhere: $(written_set_outside "$1")"
  done
}
# 1. A removed start folder: the report comes first, then the window with home as destination.
mkdir "$work/gone" && start_in "$work/gone" remove
report=
for _ in $(seq 100); do
  report=$(report_window)
  [ -n "$report" ] && break
  xdotool search --name '^Paneweaver v[0-9.]+$' >/dev/null 2>&1 && fail "the main window came without a report"
  sleep 0.2
done
[ -n "$report" ] || fail "no report of the removed start folder: $(cat "$work/stderr")"
xdotool search --name '^Paneweaver v[0-9.]+$' >/dev/null 2>&1 && fail "the main window came before the report"
screenshot removed-report
xdotool windowfocus --sync "$report" key Return 2>/dev/null
wait_for_window
[ -z "$(report_window)" ] || fail "a second report: home could not be entered"
generate_into "$home"
outside=$(written_set_outside "$home")
[ -z "$outside" ] || fail "a page set written outside the home folder: $outside"
stop

# 2. A start folder whose name is not UTF-8, beside the folder its careless decoding names.
cafe=$work/caf$'\xe9'
sibling=$work/caf$'\xef\xbf\xbd'
mkdir "$cafe" "$sibling"
rm -f "$home"/*
start_in "$cafe"
wait_for_window
sleep 0.5
[ -z "$(report_window)" ] || fail "a report at start in caf\\xe9"
generate_into "$cafe"
screenshot cafe
[ -z "$(ls -A "$sibling")" ] || fail "files written into the sibling: $(ls -A "$sibling")"
[ -z "$(ls -A "$home")" ] || fail "files written into the home folder: $(ls -A "$home")"
outside=$(written_set_outside "$home" "$cafe")
[ -z "$outside" ] || fail "a page set written outside caf\\xe9: $outside"

# The tree: row 0 is "/", then one row per part of $work, then its subfolders in name order:
# caf\xe9 (U+DCE9 once decoded) before caf\xef\xbf\xbd (U+FFFD). Click into the tree (client (264,
# 96) on), go up to $work, then down to the sibling and enter it.
depth=$(tr -cd / <<<"$work" | wc -c)
xdotool mousemove --window "$wid" 300 125 click 1
xdotool key Home
for _ in $(seq "$depth"); do xdotool key Down; done
xdotool key Return
sleep 0.3
screenshot parent
xdotool key Down Down Return
sleep 0.3
[ -z "$(report_window)" ] || fail "a report on entering the sibling from the tree"
screenshot sibling
generate_into "$sibling"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
stop
echo "1 passed, 0 failed"
