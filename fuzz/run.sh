#!/bin/sh
# Builds the fuzz targets with AddressSanitizer and UndefinedBehaviorSanitizer
# and fuzzes all of them at once for SECONDS each (default 600).
#   fuzz/run.sh [SECONDS]
# The build directory is $TAVRIN_FUZZ_BUILD, else build-fuzz beside fuzz/.
# Corpora grow in <build>/fuzz/corpus/<kind>, crashes land in
# <build>/fuzz/artifacts/<kind>/, each target's output in <build>/fuzz/<target>.log.
# Each target runs in fork mode and carries on past crashes, timeouts and
# running out of memory, so one known fault does not end the whole run.
set -eu
seconds=${1:-600}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TAVRIN_FUZZ_BUILD:-$source_dir/build-fuzz}

CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DTAVRIN_SANITIZE=ON -DTAVRIN_FUZZ=ON -DTAVRIN_BENCH=OFF
cmake --build "$build_dir" --target fuzz_orpex_index fuzz_orpex_records fuzz_seeds

fuzz_dir=$build_dir/fuzz
started=$fuzz_dir/.run-started
touch "$started"
pids=""
for kind in index records; do
  mkdir -p "$fuzz_dir/corpus/$kind" "$fuzz_dir/artifacts/$kind"
  "$fuzz_dir/fuzz_orpex_$kind" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$fuzz_dir/artifacts/$kind/" \
    "$fuzz_dir/corpus/$kind" "$fuzz_dir/seeds/$kind" >"$fuzz_dir/fuzz_orpex_$kind.log" 2>&1 &
  pids="$pids $!"
done

status=0
for pid in $pids; do
  wait "$pid" || status=1
done
for kind in index records; do
  echo "== fuzz_orpex_$kind"
  grep -E '^#[0-9]+: cov:' "$fuzz_dir/fuzz_orpex_$kind.log" | tail -n 1 || true
  find "$fuzz_dir/artifacts/$kind" -type f -newer "$started"
done
exit $status
