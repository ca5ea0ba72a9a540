# Sourced by the checks of the real program under X. start_program PROGRAM starts it in a fresh
# folder, which becomes the current one, and waits for its main window; it sets work, pid and wid.
# fail ends the check with a message.
fail() { echo "FAIL: $*"; exit 1; }

# Waits for the main window of the program started as $pid, whose errors go to $work/stderr.
wait_for_window() {
  wid=$(timeout 20 xdotool search --sync --name '^Paneweaver v[0-9.]+$' | head -1)
  [ -n "$wid" ] || fail "the main window did not appear: $(cat "$work/stderr")"
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}

start_program() {
  work=$(mktemp -d)
  trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
  cd "$work" || fail "cannot enter $work"
  "$1" 2>"$work/stderr" &
  pid=$!
  wait_for_window
}
