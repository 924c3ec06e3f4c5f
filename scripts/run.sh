#!/usr/bin/env bash
# Installs what is missing, builds everything (which also compiles the
# sample book and generates the fonts and input tables beside where the
# reader will live) and shows it working.  Until the reader program exists
# this inspects the sample book with the ORPEX tool and, when there is a
# display, starts the platform demo.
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

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  build/tools/demo/tavrin-demo
else
  echo "no display: not starting tavrin-demo (TAVRIN_BACKEND=headless needs scripted input)"
fi
