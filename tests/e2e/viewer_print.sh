#!/usr/bin/env bash
# End to end: the built viewer Morvane runs small reports that print to
# virtual printers (LUMECK_PRINTERS), and each printed job is checked: page
# count, text and its position on the paper, orientation, paper and bins.
# Usage: viewer_print.sh BUILD_DIR
set -euo pipefail

build=${1:?build folder}
morvane="$(cd "$build" && pwd)/viewer/Morvane"
[ -x "$morvane" ] || { echo "no viewer at $morvane" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two printers with different horizontal and vertical resolutions and
# offsets; positions on the paper must come out the same on both.
cat > "$work/printers.ini" <<'EOF'
[E2E Laser]
dpi = 600
paper = A4
offset = 100,120
bins = Upper=1,Lower=2,Manual=4
duplex = yes
color = yes
copies = yes
default = yes
output = laser
[E2E Draft]
dpi = 300x150
paper = A4
offset = 30,15
bins = Upper=1
duplex = no
color = no
copies = no
output = draft
EOF
export LUMECK_PRINTERS="$work/printers.ini" QT_QPA_PLATFORM=offscreen LUMECK_HEADLESS=1

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# report NAME TEXT: writes a report (printf escapes: \f form feed, \r\n line ends).
report() { printf "$2" > "$work/$1"; }

# view ARGS...: runs the viewer in the work folder; its standard error goes
# to $work/stderr.
view() { (cd "$work" && timeout 120 "$morvane" "$@" 2> "$work/stderr"); }

clear_jobs() { rm -rf "$work/laser" "$work/draft"; }
jobs_in() { ls "$work/$1"/*.ticket 2>/dev/null | wc -l; }
ticket() { cat "$work/$1/$(printf %04d "$2").ticket" 2>/dev/null || true; }
pdf_of() { echo "$work/$1/$(printf %04d "$2").pdf"; }
field() { sed -n "s/^$2=//p" <<< "$1" | head -n 1 || true; }

# word_box PDF PAGE WORD: "xMin yMin" of the word's first box on the page.
word_box() {
  pdftotext -bbox -f "$2" -l "$2" "$1" - |
    sed -n "s/.*xMin=\"\([0-9.]*\)\" yMin=\"\([0-9.-]*\)\".*>$3<\/word>.*/\1 \2/p" | head -n 1
}

# near A B: |A - B| <= 0.75 points.
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 0.75) }'; }

# ---- text and its position, at two resolutions --------------------------------
# LEFT=1I and TOP=1I put the first line's top left corner one inch from the
# paper's edges; the next line lies one sixth of an inch lower.
report pos.txt '<LEFT=1I><TOP=1I>Hello\r\nWorld\r\n'
report pos_draft.txt '<PRINTER=E2E Draft><LEFT=1I><TOP=1I>Hello\r\nWorld\r\n'
for case in "pos.txt laser" "pos_draft.txt draft"; do
  set -- $case
  clear_jobs
  view "$1" || fail "$1: viewer failed"
  [ "$(jobs_in "$2")" = 1 ] || { fail "$1: expected one job on $2"; continue; }
  t=$(ticket "$2" 1)
  [ "$(field "$t" pages)" = 1 ] || fail "$1: pages=$(field "$t" pages)"
  pdf=$(pdf_of "$2" 1)
  read -r hx hy <<< "$(word_box "$pdf" 1 Hello)"
  read -r wx wy <<< "$(word_box "$pdf" 1 World)"
  near "${hx:-0}" 72 || fail "$1: Hello x=$hx, expected 72"
  near "${hy:-0}" 72 || fail "$1: Hello y=$hy, expected 72"
  near "${wx:-0}" 72 || fail "$1: World x=$wx, expected 72"
  near "${wy:-0}" 84 || fail "$1: World y=$wy, expected 84"
done

# ---- page count and text of each page ---------------------------------------------
clear_jobs
report pages.txt 'First page\r\n\fSecond page\r\n\fThird page\r\n'
view pages.txt || fail "pages: viewer failed"
t=$(ticket laser 1)
[ "$(field "$t" pages)" = 3 ] || fail "pages: ticket says $(field "$t" pages) pages"
[ "$(pdfinfo "$(pdf_of laser 1)" | sed -n 's/^Pages: *//p')" = 3 ] || fail "pages: the PDF has not 3 pages"
for p in 1 2 3; do
  word=$(sed -n "${p}p" <<< $'First\nSecond\nThird')
  pdftotext -f $p -l $p "$(pdf_of laser 1)" - | grep -q "$word page" || fail "pages: page $p lacks '$word page'"
done

# ---- direct printing of a page list ------------------------------------------------
clear_jobs
report direct.txt '<PRINT=DIRECT><PAGES=2,4>P1\r\n\fP2\r\n\fP3\r\n\fP4\r\n\fP5\r\n'
view direct.txt || fail "direct: viewer failed"
t=$(ticket laser 1)
[ "$(field "$t" pages)" = 2 ] || fail "direct: PAGES=2,4 sent $(field "$t" pages) pages"
txt=$(pdftotext "$(pdf_of laser 1)" -)
grep -q P2 <<< "$txt" && grep -q P4 <<< "$txt" || fail "direct: pages 2 and 4 are not the ones printed"
grep -qE 'P1|P3|P5' <<< "$txt" && fail "direct: an unlisted page was printed"

# ---- orientation and paper ---------------------------------------------------------
clear_jobs
report land.txt '<FORMAT=A5><LANDSCAPE>Wide\r\n'
view land.txt || fail "landscape: viewer failed"
t=$(ticket laser 1)
grep -q '^page=1 orientation=landscape .*paper=A5' <<< "$t" || fail "landscape: ticket page line: $(grep '^page=' <<< "$t")"
size=$(pdfinfo "$(pdf_of laser 1)" | sed -n 's/^Page size: *//p')
case $size in
  "595."*" x 419."*) ;;
  *) fail "landscape: A5 landscape page size is $size" ;;
esac

# ---- bins: a tray change splits the recorded pages into two jobs --------------------
clear_jobs
report bins.txt '<BIN=LOWER>Page one\r\n\f<TRAY=MANUAL>Page two\r\n\fPage three\r\n'
view bins.txt || fail "bins: viewer failed"
[ "$(jobs_in laser)" = 2 ] || fail "bins: expected two jobs, got $(jobs_in laser)"
grep -q '^page=1 .*bin=2 ' <<< "$(ticket laser 1)" || fail "bins: first job not on bin 2"
t=$(ticket laser 2)
[ "$(field "$t" pages)" = 2 ] || fail "bins: second job has $(field "$t" pages) pages"
[ "$(grep -c '^page=.* bin=4 ' <<< "$t")" = 2 ] || fail "bins: pages 2 and 3 not on bin 4 (carried forward)"

# ---- printer choice by prefix; a name that matches no printer abandons the run ------
clear_jobs
report draft.txt '<PRINTER=e2e d>On the draft printer\r\n'
view draft.txt || fail "printer: viewer failed"
[ "$(jobs_in draft)" = 1 ] && [ "$(jobs_in laser)" = 0 ] || fail "printer: PRINTER=e2e d did not print on E2E Draft"
clear_jobs
report nowhere.txt 'Before\r\n<PRINTER=No Such Printer>After\r\n'
view nowhere.txt || fail "no printer: viewer failed"
[ "$(jobs_in laser)" = 0 ] && [ "$(jobs_in draft)" = 0 ] || fail "no printer: the abandoned run printed"

# ---- command line --------------------------------------------------------------------
clear_jobs
view || fail "no argument: exit code $?"
grep -q 'No input file !' "$work/stderr" || fail "no argument: $(cat "$work/stderr")"
view missing.txt || fail "missing file: exit code $?"
grep -q 'File "missing.txt" not found.' "$work/stderr" || fail "missing file: $(cat "$work/stderr")"
view -PREVIEW || fail "-PREVIEW alone: exit code $?"
grep -q 'File "-PREVIEW" not found.' "$work/stderr" || fail "-PREVIEW alone: $(cat "$work/stderr")"
report a.txt 'Report A\r\n'
report b.txt 'Report B\r\n'
view a.txt b.txt || fail "two files: viewer failed"
pdftotext "$(pdf_of laser 1)" - | grep -q 'Report B' || fail "two files: the last one is not the one run"
clear_jobs
view -preview a.txt || fail "-preview: viewer failed"
[ "$(jobs_in laser)" = 0 ] || fail "-preview: the report was printed instead of previewed"
grep -qi 'preview' "$work/stderr" || fail "-preview: nothing said about the preview window"

# ---- copies: the print dialog of PRINTER=? keeps them ------------------------------
clear_jobs
report copies.txt '<X3><PRINTER=?>Hello\r\n'
view copies.txt || fail "PRINTER=? copies: viewer failed"
[ "$(field "$(ticket laser 1)" pages)" = 3 ] || fail "PRINTER=? copies: $(field "$(ticket laser 1)" pages) sheets, expected 3"

# ---- errors that end the run ---------------------------------------------------------
# failing_view REPORT: the viewer must end with exit code 1, print nothing,
# and say where its crash report is; that report (in the temporary folder,
# readable only by its owner) names the report file and the run's data lines.
failing_view() {
  rm -rf "$work/tmp"
  mkdir "$work/tmp"
  clear_jobs
  local status=0
  (cd "$work" && TMPDIR="$work/tmp" timeout 120 "$morvane" "$1" 2> "$work/stderr") || status=$?
  [ "$status" = 1 ] || fail "$1: exit code $status, expected 1"
  [ "$(jobs_in laser)" = 0 ] || fail "$1: a failed run printed"
  local crash
  crash=$(sed -n 's/^Morvane: crash report written to //p' "$work/stderr")
  [ -n "$crash" ] && [ -f "$crash" ] || { fail "$1: no crash report named: $(cat "$work/stderr")"; return; }
  case $crash in "$work/tmp/lumeck-crash-"*) ;; *) fail "$1: crash report outside the temporary folder: $crash" ;; esac
  [ "$(stat -c %a "$crash")" = 600 ] || fail "$1: crash report mode $(stat -c %a "$crash")"
  [ "$(sed -n '/^\[Files\]$/,/^\[Data\]$/p' "$crash" | grep -cxF "$1")" = 1 ] ||
    fail "$1: [Files] lacks the report: $(cat "$crash")"
  for line in "Version=9.39g" "#Pages=1" "FileName=$1"; do
    sed -n '/^\[Data\]$/,$p' "$crash" | grep -qxF "$line" || fail "$1: [Data] lacks $line: $(cat "$crash")"
  done
}

# A data file that fails on read (nothing is mapped at the start of
# /proc/self/mem).
ln -s /proc/self/mem "$work/mem.tsv"
report merge_error.txt '<MERGE-INPUT=mem.tsv>Hello\r\n'
failing_view merge_error.txt

# A printer whose output folder cannot be made: the run fails when it prints.
touch "$work/plain"
printf '[E2E Laser]\ndpi = 600\npaper = A4\ndefault = yes\noutput = plain/sub\n' > "$work/broken.ini"
report print_error.txt 'Hello\r\n'
LUMECK_PRINTERS="$work/broken.ini" failing_view print_error.txt

# A report that fails on read is an error, not an empty report.
ln -s /proc/self/mem "$work/unreadable.txt"
clear_jobs
status=0
view unreadable.txt || status=$?
[ "$status" = 1 ] || fail "unreadable report: exit code $status, expected 1"
[ "$(jobs_in laser)" = 0 ] || fail "unreadable report: a blank page was printed"
grep -q 'unreadable.txt' "$work/stderr" || fail "unreadable report: nothing said: $(cat "$work/stderr")"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "viewer end-to-end checks passed"
