#!/usr/bin/env bash
# xvfb_close.sh BUILD_DIR: every way of closing a program on the desktop
# takes the path of its close box.  The smoke window program runs on a
# private Xvfb display and is closed, in turn, as a window manager closes a
# window (a WM_DELETE_WINDOW client message), as a session that ends does
# (SIGTERM), and from the keyboard (Alt+F4); once more by SIGTERM when the
# program ends without closing the backend.  Each time the program must end
# by itself, with status 0, having run its WM_CLOSE and WM_DESTROY handling
# and returned from main, which its marker file shows.  Exits 77 (skipped) when Xvfb
# or xdotool is not installed.
set -euo pipefail

build_dir=$(cd "$1" && pwd)
bin=$build_dir/tests/platform/sdl
program=$bin/sdl_smoke_window
closer=$bin/x_close_window
title="TAVRIN smoke test"

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed; skipping" >&2
    exit 77
  fi
done
for f in "$program" "$closer"; do
  if [ ! -x "$f" ]; then
    echo "missing: $f" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb_pid=
program_pid=
. "$(dirname "$0")/xvfb_common.sh"
trap cleanup EXIT

# -noreset: the server would otherwise reset each time its last client
# leaves (every program run here ends), and a program connecting during
# the reset finds no display.
start_xvfb -noreset
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TAVRIN_SCALE=1 TAVRIN_SMOKE_SECONDS=60

# Built with the sanitizers, the program is not checked for leaks here:
# SDL unloads the X and D-Bus libraries it loaded at its end, and what they
# still held then looks lost.  The backend's own start and end are checked
# by the tests on SDL's dummy drivers, which load none of them.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

failed=0
for way in desktop signal keyboard signal-backend-open; do
  marker=$work/$way.marker
  keep=
  [ "$way" = signal-backend-open ] && keep=1
  TAVRIN_SMOKE_MARKER=$marker TAVRIN_SMOKE_KEEP_BACKEND=$keep "$program" >"$work/$way.log" 2>&1 &
  program_pid=$!
  shown=
  for _ in $(seq 300); do
    if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then shown=1; break; fi
    running "$program_pid" || break
    sleep 0.1
  done
  if [ -z "$shown" ]; then
    echo "$way: the window never showed" >&2
    cat "$work/$way.log" >&2
    exit 1
  fi
  case $way in
    desktop) "$closer" "$title" >/dev/null ;;
    signal*) kill -TERM "$program_pid" ;;
    keyboard) xdotool mousemove 300 300 key alt+F4 ;;
  esac
  # A guard against a program that never ends, not a measure of speed.
  for _ in $(seq 200); do
    running "$program_pid" || break
    sleep 0.1
  done
  if running "$program_pid"; then
    echo "$way: the program is still running" >&2
    failed=1
    kill -KILL "$program_pid"
  fi
  status=0
  wait "$program_pid" || status=$?
  program_pid=
  steps=
  [ -f "$marker" ] && steps=$(tr '\n' ' ' <"$marker")
  if [ "$status" -ne 0 ] || [ "$steps" != "close destroy end " ]; then
    echo "$way: ended with status $status after the steps \"$steps\" (expected \"close destroy end \")" >&2
    cat "$work/$way.log" >&2
    failed=1
  else
    echo "$way: closed as by the close box"
  fi
done
exit $failed
