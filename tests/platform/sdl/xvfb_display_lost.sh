#!/usr/bin/env bash
# xvfb_display_lost.sh BUILD_DIR: a program whose display goes away (the X
# server ends or the session's connection breaks) must end, not hang.  The
# smoke window program runs on a private Xvfb display, as the reader does
# (its backend still installed at exit), and the server is then killed;
# the program must be gone soon after.  Several rounds, since whether the
# program notices in its wait or while drawing differs from run to run.
# Exits 77 (skipped) when Xvfb or xdotool is not installed.
set -euo pipefail

build_dir=$(cd "$1" && pwd)
program=$build_dir/tests/platform/sdl/sdl_smoke_window
title="TAVRIN smoke test"

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed; skipping" >&2
    exit 77
  fi
done
[ -x "$program" ] || { echo "missing: $program" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
program_pid=
. "$(dirname "$0")/xvfb_common.sh"
trap cleanup EXIT

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TAVRIN_SCALE=1 TAVRIN_SMOKE_SECONDS=60
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

failed=0
for round in 1 2 3 4 5 6; do
  # -noreset: a program connecting while the server resets (its last
  # client, a window search, just left) would find no display.
  start_xvfb -noreset
  TAVRIN_SMOKE_KEEP_BACKEND=1 "$program" >"$work/program.log" 2>&1 &
  program_pid=$!
  shown=
  for _ in $(seq 300); do
    if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then shown=1; break; fi
    running "$program_pid" || break
    sleep 0.1
  done
  [ -n "$shown" ] || { echo "round $round: the window never showed" >&2; cat "$work/program.log" >&2; exit 1; }
  # Now and then the program is drawing when the server goes.
  xdotool mousemove $((100 + round * 50)) 200 >/dev/null 2>&1 || true
  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  # A guard against a program that never ends, not a measure of speed.
  for _ in $(seq 100); do
    running "$program_pid" || break
    sleep 0.1
  done
  if running "$program_pid"; then
    echo "round $round: the program still runs 10 s after its display went away" >&2
    failed=1
    kill -KILL "$program_pid"
  else
    echo "round $round: ended with its display"
  fi
  wait "$program_pid" 2>/dev/null || true
  program_pid=
done
exit $failed
