#!/usr/bin/env bash
# xvfb_copy.sh BUILD_DIR PROGRAM
# The real reader on a private Xvfb display, used like a user: the sample
# book's "About this book" topic opened from the contents, its second and
# third rows selected by dragging the mouse, Ctrl+C pressed; the desktop's
# clipboard must then hold those two rows, as UTF-8, each ending in CR LF.
# Exits 77 (skipped) when Xvfb, xdotool or xclip is not installed.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR PROGRAM" >&2
  exit 2
fi
for tool in Xvfb xdotool xclip; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed; skipping" >&2
    exit 77
  fi
done
build_dir=$(cd "$1" && pwd)
program=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
snapshot=$build_dir/tests/platform/sdl/x_root_snapshot

work=$(mktemp -d)
xvfb_pid=
program_pid=
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 20); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  if [ -n "$program_pid" ]; then stop "$program_pid"; fi
  if [ -n "$xvfb_pid" ]; then stop "$xvfb_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and tells its number on fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb gave no display number" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=:$(head -n1 "$work/display")
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TAVRIN_SCALE=1
export TAVRIN_SMOKE_SECONDS=60

(cd "$(dirname "$program")" && exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!
"$snapshot" "$work/start.png" 30

pause=${SMOKE_PAUSE:-1}
# "About this book", the last entry of the contents.
xdotool mousemove 70 155 click --repeat 2 --delay 120 1
sleep "$pause"
# From the start of the topic's second row to the end of its third.
xdotool mousemove 265 130 mousedown 1
sleep 0.2
xdotool mousemove 600 140
sleep 0.2
xdotool mousemove 1000 150
sleep 0.2
xdotool mouseup 1
sleep "$pause"
xdotool key ctrl+c
sleep "$pause"

expected=$'这是一本小小的唐宋诗词选集，收二十二位诗人的四十一首诗词，并介绍其中的十一位诗人。\r\n每首诗后有一段读法，难懂的字词点一下绿色的字就能看到注释，带下划线的字通向别的条目。\r\n'
copied=
for _ in $(seq 20); do
  copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null; printf x) || true
  copied=${copied%x}
  [ "$copied" = "$expected" ] && break
  sleep 0.5
done
if [ "$copied" != "$expected" ]; then
  echo "the clipboard holds:" >&2
  printf '%s' "$copied" | od -c | head -20 >&2
  cat "$work/program.log" >&2
  exit 1
fi
if ! kill -0 "$program_pid" 2>/dev/null; then
  echo "the reader ended early:" >&2
  cat "$work/program.log" >&2
  exit 1
fi
echo "copied: $copied"
