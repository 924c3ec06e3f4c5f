# Sourced by the Xvfb scripts of this folder: a process check, a private
# Xvfb display and the cleanup for the script's exit trap.  Expects $work
# (a temporary folder of the script's own), $xvfb_pid and $program_pid.

# Ends the program and the server, if still there, and removes $work.
cleanup() {
  for pid in $program_pid $xvfb_pid; do
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}

# Whether process $1 still runs (an ended process may linger as a zombie,
# or be gone between two looks).
running() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
  [ -n "$state" ] && [ "$state" != Z ]
}

# Starts Xvfb on a display it picks itself (runs side by side never
# collide), with the further arguments given; sets xvfb_pid and DISPLAY.
start_xvfb() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    running "$xvfb_pid" || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb gave no display number" >&2; exit 1; }
  export DISPLAY=:$(head -n1 "$work/display")
}
