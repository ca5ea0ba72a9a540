#!/usr/bin/env bash
# Reads the real program through the desktop's accessibility bus (AT-SPI), as a screen reader
# does: the program starts in a removed folder (its report is an alert), then the window is driven
# with the keyboard and the mouse while read_accessibility_bus.py reads its tree and events.
# The check brings its own session bus (dbus-run-session) and accessibility bus (at-spi2-core's
# bus launcher, started by the session bus when first asked for), and a home folder of its own.
# Usage: accessibility_bus.sh PROGRAM [TREE-DUMP]   (run under xvfb-run)
set -u
program=$(realpath "$1")
dump=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/start_program.sh"
unset XDG_RUNTIME_DIR

if [ -z "${PANEWEAVER_OWN_SESSION_BUS:-}" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir "$work/home" "$work/runtime"
  chmod 0700 "$work/runtime"
  # The buses, dconf and the program keep what they write under this folder.
  PANEWEAVER_OWN_SESSION_BUS=$work HOME=$work/home XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config \
    XDG_RUNTIME_DIR=$work/runtime dbus-run-session -- "$0" "$@" 2>"$work/buses"
  status=$?
  [ "$status" = 0 ] || echo "the buses said: $(grep -v 'Failed to set fd limit' "$work/buses")"
  exit "$status"
fi
work=$PANEWEAVER_OWN_SESSION_BUS
home=$HOME

# What a screen reader does when it starts: it says that one listens. Qt then opens its bridge.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null \
  || fail "the accessibility bus could not be started"

# Started in a folder that is removed first: the report comes, then the window with home as
# destination.
mkdir "$work/gone"
(cd "$work/gone" && rmdir "$work/gone" && exec "$program") 2>"$work/stderr" &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT

/usr/bin/python3 "$here/read_accessibility_bus.py" "$pid" "$home" "$dump"
status=$?
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ "$status" = 0 ] || { echo "the program's stderr: $(cat "$work/stderr")"; exit "$status"; }
echo "1 passed, 0 failed"
