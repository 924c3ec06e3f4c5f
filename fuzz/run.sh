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
# target, then its seed folders (relative to the build's fuzz folder or to
# the source tree).
targets="
fuzz_orpex_index seeds/index
fuzz_orpex_records seeds/records
fuzz_orpex_check seeds/index seeds/records
fuzz_kernel_profile $source_dir/fuzz/platform/kernel/seeds
fuzz_gdi_dib $source_dir/fuzz/platform/gdi/seeds
fuzz_gdi_text $source_dir/fuzz/platform/gdi/text_seeds
fuzz_remote_frames platform/user/seeds
fuzz_headless_script $source_dir/fuzz/platform/backend/headless/seeds
fuzz_media_container reader/media/seeds
fuzz_bitmap_file reader/media/bitmap_seeds
fuzz_book_document $source_dir/fuzz/reader/shell/seeds
fuzz_reading_position $source_dir/fuzz/reader/shell/position_seeds
fuzz_add_on_names $source_dir/fuzz/reader/shell/add_on_seeds
fuzz_font_files $source_dir/fuzz/reader/chinese/fonts/seeds
fuzz_input_tables reader/chinese/input/seeds/tables
fuzz_pinyin_index reader/chinese/input/seeds/pinyin_index
fuzz_text_drawer $source_dir/fuzz/reader/chinese/text/seeds
fuzz_topic_markup $source_dir/fuzz/reader/topicview/seeds/fuzz_topic_markup
fuzz_picture_map $source_dir/fuzz/reader/topicview/seeds/fuzz_picture_map
fuzz_topic_media reader/topicview/seeds/fuzz_topic_media
fuzz_topic_window $source_dir/fuzz/reader/topicview/seeds/fuzz_topic_window
fuzz_search_expr $source_dir/fuzz/reader/chinese/search/seeds
fuzz_result_file $source_dir/fuzz/reader/dialogs/seeds
fuzz_entry_store $source_dir/fuzz/reader/dialogs/store_seeds
fuzz_reference_lookup $source_dir/fuzz/reader/db/seeds
fuzz_miruf_tables reader/chinese/input/seeds/tables
fuzz_miruf_page $source_dir/fuzz/reader/topicview/seeds/fuzz_topic_markup
fuzz_cedict_module $source_dir/tests/miruf/fixtures
"
names=$(printf '%s\n' "$targets" | awk 'NF {print $1}')
# shellcheck disable=SC2086
cmake --build "$build_dir" --target $names fuzz_seeds fuzz_remote_frame_seeds fuzz_media_seeds fuzz_bitmap_seeds fuzz_input_seeds fuzz_topic_media_seeds

fuzz_dir=$build_dir/fuzz
started=$fuzz_dir/.run-started
touch "$started"
pids=""
while read -r target seeds; do
  [ -n "$target" ] || continue
  exe=$(find "$fuzz_dir" -name "$target" -type f -perm -u+x | head -n 1)
  mkdir -p "$fuzz_dir/corpus/$target" "$fuzz_dir/artifacts/$target"
  dirs=""
  for d in $seeds; do
    case $d in /*) dirs="$dirs $d" ;; *) dirs="$dirs $fuzz_dir/$d" ;; esac
  done
  # shellcheck disable=SC2086
  "$exe" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$fuzz_dir/artifacts/$target/" \
    "$fuzz_dir/corpus/$target" $dirs >"$fuzz_dir/$target.log" 2>&1 &
  pids="$pids $!"
done <<EOF_TARGETS
$targets
EOF_TARGETS

status=0
for pid in $pids; do
  wait "$pid" || status=1
done
for target in $names; do
  echo "== $target"
  grep -E '^#[0-9]+: cov:' "$fuzz_dir/$target.log" | tail -n 1 || true
  find "$fuzz_dir/artifacts/$target" -type f -newer "$started"
done
exit $status
