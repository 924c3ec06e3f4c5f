#!/usr/bin/env bash
# Installs what is missing, builds everything (which also compiles the
# sample book and generates the fonts and input tables beside the reader)
# and shows it working: it inspects the sample book with the ORPEX tool,
# makes sure the reader opens the sample book on its first start, and starts
# the reader when there is a display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
book=build/reader/sample
orpex=build/tools/orpex/orpex
set -x
ls -l build/reader/HZA.16 build/reader/cclib.24 build/reader/ASCII.bin \
  build/reader/iptabs.i__ build/reader/iptabs.t__ build/reader/PYIndex "$book".*
"$orpex" info "$book.idx"
"$orpex" check "$book.idx"
"$orpex" check "$book.dat"
"$orpex" check "$book.ref"
"$orpex" keys "$book.idx" | head -n 20 || true
pos=$("$orpex" keys "$book.idx" '#BOOKNAME' | awk 'NR==1 {print $1}')
"$orpex" get --hex "$book.dat" "$pos"
# Book text is GB2312; a terminal wants UTF-8.
"$orpex" get --raw "$book.dat" "$pos" | tr -d '\0' | iconv -f GB2312 -t UTF-8
echo

set +x
# The reader keeps its settings beside the program (tavrin.ini), or in the
# configuration directory when the program's folder cannot be written.  With
# no profile yet, the first start opens the sample book.
program=build/reader/tavrin
program_dir=$(cd "$(dirname "$program")" && pwd)
if [ -w "$program_dir" ]; then
  profile=$program_dir/tavrin.ini
else
  config=${XDG_CONFIG_HOME:-}
  case $config in /*) ;; *) config=$HOME/.config ;; esac
  profile=$config/tavrin/tavrin.ini
fi
if [ ! -e "$profile" ]; then
  mkdir -p "$(dirname "$profile")"
  printf '[Settings]\nLastBookName=%s\n' "$(cd "$(dirname "$book")" && pwd)/$(basename "$book").dat" >"$profile"
  echo "wrote $profile (opens the sample book)"
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$program"
else
  echo "no display: not starting $program (TAVRIN_BACKEND=headless TAVRIN_SCRIPT=FILE drives it without one: see the README)"
fi
