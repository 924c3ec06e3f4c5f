#!/usr/bin/env bash
# script_run.sh TAVRIN PNG_DARK_PIXELS: the installed program driven end to
# end without a display.  The reader runs on the headless screen with a
# script (TAVRIN_SCRIPT) on the sample book, named on the command line (the
# profile may name another book a desktop test left there): the script
# lists its windows, opens and closes the global search, opens the book's
# last topic and takes a picture;
# its listings, status and picture are checked.  Then a script with a
# mistake must stop before the program starts, naming file and line.
set -euo pipefail

tavrin=$1
book=$(dirname "$tavrin")/sample.dat
dark_pixels=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- standard output:" >&2
  cat "$work/out" >&2 || true
  echo "--- standard error:" >&2
  cat "$work/err" >&2 || true
  exit 1
}

cat >"$work/run.txt" <<SCRIPT
# The main window with the sample book.
wait
windows
key ctrl+s
windows
key Escape
dclick 70 155
wait 200
snapshot $work/shot.png
windows
quit
SCRIPT
status=0
TAVRIN_BACKEND=headless TAVRIN_SCRIPT="$work/run.txt" "$tavrin" "$book" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "the scripted run ended with status $status"
[ ! -s "$work/err" ] || fail "the scripted run complained"
mapfile -t lines <"$work/out"
[ "${#lines[@]}" -eq 4 ] || fail "expected 4 window lines, got ${#lines[@]}"
main='window "TAVRIN Version 2.00 - SAMPLE.DAT" at '
[[ ${lines[0]} == "$main"*" active" ]] || fail "first listing: ${lines[0]}"
[[ ${lines[1]} == 'window "Search Global" at '*" active" ]] || fail "search dialog: ${lines[1]}"
[[ ${lines[2]} == "$main"* && ${lines[2]} != *active ]] || fail "main window under the dialog: ${lines[2]}"
[[ ${lines[3]} == "$main"*" active" ]] || fail "after the dialog: ${lines[3]}"
# The sample's last entry ("About this book") shows its Chinese text in the
# topic pane.
ink=$("$dark_pixels" "$work/shot.png" 270 95 1015 580) || fail "no picture written"
[ "$ink" -ge 200 ] || fail "the topic pane shows $ink dark pixels, not text"

# A mistake on the third line: nothing runs, the line is named.
printf 'wait\nkey ctrl+s\nclick 10\n' >"$work/bad.txt"
status=0
TAVRIN_BACKEND=headless TAVRIN_SCRIPT="$work/bad.txt" "$tavrin" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -ne 0 ] || fail "a script with a mistake ran"
grep -qF "$work/bad.txt:3: click takes X Y" "$work/err" || fail "the mistake was not named by file and line"
[ ! -s "$work/out" ] || fail "a script with a mistake ran"
echo "scripted run passed"
