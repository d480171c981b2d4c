#!/usr/bin/env bash
# End to end: the built viewer Morvane writes the PDFs a report asks for.
# The viewer names no PDF files of its own, so direct PDF output and
# PREVIEW=PDF go to temporary files, which it would open (headless it says
# which file and opens nothing); PDF-OUTPUT= changes nothing there.
# Usage: viewer_pdf.sh BUILD_DIR
set -euo pipefail

build=${1:?build folder}
morvane="$(cd "$build" && pwd)/viewer/Morvane"
[ -x "$morvane" ] || { echo "no viewer at $morvane" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/printers.ini" <<'INI'
[E2E Laser]
dpi = 600
paper = A4
offset = 100,120
default = yes
output = laser
INI
mkdir "$work/tmp"
export LUMECK_PRINTERS="$work/printers.ini" QT_QPA_PLATFORM=offscreen LUMECK_HEADLESS=1 TMPDIR="$work/tmp"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# shown CASE TAGS: runs a one-line report and prints the PDF the viewer
# would have opened (from its notice), after checking that it is a PDF in
# the temporary folder with the report's title and text and that
# PDF-OUTPUT= wrote nothing.
shown() {
  local name=$1 tags=$2
  printf '%s<PDF-OUTPUT=%s/named.pdf><PDF-TITLE=E2E %s>Text of %s\r\n' "$tags" "$work" "$name" "$name" > "$work/$name.txt"
  (cd "$work" && timeout 60 "$morvane" "$name.txt" 2> "$work/stderr") || { fail "$name: exit $?"; return; }
  local file
  file=$(sed -n 's/.*without a display the PDF file "\(.*\)" is not shown\./\1/p' "$work/stderr")
  [ -n "$file" ] || { fail "$name: no PDF named: $(cat "$work/stderr")"; return; }
  [ "$(dirname "$file")" = "$work/tmp" ] || fail "$name: $file is not in the temporary folder"
  [ "${file##*.}" = pdf ] || fail "$name: $file does not end in .pdf"
  [ -f "$file" ] || { fail "$name: $file was not kept"; return; }
  qpdf --check "$file" > /dev/null || fail "$name: qpdf --check fails on $file"
  pdfinfo "$file" | grep -q "^Title: *E2E $name$" || fail "$name: no title in $file"
  pdftotext "$file" - | grep -q "Text of $name" || fail "$name: no text in $file"
  [ ! -e "$work/named.pdf" ] || fail "$name: PDF-OUTPUT= wrote a file in the viewer"
  rm -f "$file"
}

shown direct "<PDF=DIRECT>"
shown recorded "<PREVIEW=PDF>"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "viewer PDF checks passed"
