#!/usr/bin/env bash
# End to end: lumeck_bench runs its whole table on a small report. Every
# phase must run and every PDF (ours and enscript+ps2pdf's) hold its pages,
# or the bench ends with 1; a phase that cannot run is a failed row and
# exit code 1, never a quiet gap. Speeds and sizes are not checked here.
# Usage: bench_run.sh BUILD_DIR
set -uo pipefail

build=${1:?build folder}
bench="$(cd "$build" && pwd)/bench/lumeck_bench"
[ -x "$bench" ] || { echo "no bench at $bench" >&2; exit 1; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

table=$(timeout 240 "$bench" 5)
status=$?
echo "$table"
[ "$status" = 0 ] || fail "lumeck_bench 5 exited with $status"

# row LABEL GOAL: the row is there with figures (not "failed"), and, when
# GOAL is given, with that goal judged PASS or MISS.
row() {
  local line
  line=$(grep -F -- "$1 " <<< "$table" | head -n 1)
  [ -n "$line" ] || { fail "no row \"$1\""; return; }
  grep -q 'failed:' <<< "$line" && { fail "row \"$1\" failed: $line"; return; }
  [ -z "${2:-}" ] || grep -Eq "(PASS|MISS) $2" <<< "$line" || fail "row \"$1\" has no goal \"$2\": $line"
}
row "enscript+ps2pdf"
row "record" "page<=6 KB"
row "record, style change on every word" "page<=20 KB"
row "record, layout"
row "record and print, zlib 1"
row "record and print, zlib 6"
grep -F "(default)" <<< "$table" | grep -Eq "(PASS|MISS) ratio<=0.125, (PASS|MISS) PDF<=enscript\+ps2pdf" ||
  fail "the default zlib row has no wall ratio and PDF size goals"
row "direct"
row "direct, 4 x the pages" "flat"
row "record and print, layout"
row "record and print, three fonts with tags"
row "preview of 100 pages, first page"
row "preview of 100 pages, page change"
row "preview of 10000 pages, first page" "open<=2x100 pages\+0.1s, (PASS|MISS) no page copies"
row "preview of 10000 pages, page change"
row "record, justified paragraphs in a frame"

# Without enscript, ps2pdf and GNU time in PATH the competitor cannot run.
table=$(timeout 240 env PATH=/nonexistent "$bench" 2 2>&1)
status=$?
[ "$status" = 1 ] || fail "without the competitor's programs the bench exited with $status, not 1"
grep -q '^enscript+ps2pdf .*failed:' <<< "$table" || fail "without the competitor's programs no failed row: $table"

"$bench" --help | grep -q '^usage: lumeck_bench \[PAGES\]' || fail "--help prints no usage"
"$bench" 0 2>/dev/null; status=$?
[ "$status" = 2 ] || fail "0 pages: exit code $status, not 2"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "bench end-to-end checks passed"
