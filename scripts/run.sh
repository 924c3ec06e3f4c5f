#!/usr/bin/env bash
# Installs what is missing, builds everything and shows it working.  Until
# the reader program exists this builds a demo book with the ORPEX engine
# and runs the inspection tool on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
demo=build/demo
mkdir -p "$demo"
rm -f "$demo"/demo.dat "$demo"/demo.ref "$demo"/demo.idx
build/tools/mkdemo/orpex-mkdemo "$demo/demo"
set -x
build/tools/orpex/orpex info "$demo/demo.idx"
build/tools/orpex/orpex keys "$demo/demo.idx"
build/tools/orpex/orpex check "$demo/demo.idx"
build/tools/orpex/orpex check "$demo/demo.dat"
pos=$(build/tools/orpex/orpex keys "$demo/demo.idx" | awk 'NR==1 {print $1}')
build/tools/orpex/orpex get "$demo/demo.dat" "$pos"
