#!/usr/bin/env bash
# End to end: the built viewer Morvane prints examples/invoice.txt on two
# virtual printers of different resolutions and offsets, and the printed
# PDF is read back with `pdftotext -bbox`: the page count, the address in
# its frame, the decimal and right-aligned columns of the item table and the
# totals, the justified paragraphs in their frames, the two largest slices
# of the pie, the signature picture, and the letterhead of the background,
# which stands for the preprinted paper and is never printed. Every position is in points from
# the paper's top left corner, as the report gives it in inches.
# Usage: invoice_example.sh BUILD_DIR
set -euo pipefail

build=${1:?build folder}
morvane="$(cd "$build" && pwd)/viewer/Morvane"
examples="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)"
[ -x "$morvane" ] || { echo "no viewer at $morvane" >&2; exit 1; }
for tool in pdftotext pdfinfo pdftoppm pdfimages od awk timeout; do
  command -v "$tool" > /dev/null || { echo "invoice: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$examples/invoice.txt" "$examples/signature.png" "$work/"
# The same report on two printers, each the default of its own INI file.
printer_ini() {
  printf '[Invoice %s]\ndpi = %s\npaper = A4\noffset = %s\ncolor = yes\ndefault = yes\noutput = %s\n' \
    "$1" "$2" "$3" "$1" > "$work/$1.ini"
}
printer_ini laser 600 100,100
printer_ini draft 300x150 30,15
export QT_QPA_PLATFORM=offscreen LUMECK_HEADLESS=1

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# pt INCHES: the length in points.
pt() { awk -v i="$1" 'BEGIN { printf "%.2f", i * 72 }'; }

# words PDF PAGE: "xMin yMin xMax yMax text" for every word of the page.
words() {
  pdftotext -bbox -f "$2" -l "$2" "$1" - |
    sed -n 's/.*xMin="\([0-9.-]*\)" yMin="\([0-9.-]*\)" xMax="\([0-9.-]*\)" yMax="\([0-9.-]*\)">\(.*\)<\/word>.*/\1 \2 \3 \4 \5/p' |
    sed 's/&amp;/\&/g; s/&quot;/"/g'
}

# lines LEFT TOP RIGHT BOTTOM < words: the words that lie in the rectangle,
# one text line a line ("y x0 x1 text...": the line's top, where its first
# word starts and its last word ends), top to bottom.
lines() {
  awk -v l="$1" -v t="$2" -v r="$3" -v b="$4" '
    $1 >= l - 1 && $3 <= r + 1 && $2 >= t - 1 && $4 <= b + 1 { print }' |
    sort -k2,2n -k1,1n |
    awk 'function flush() { if (n) print y, x0, x1, text; n = 0 }
         { if (n && $2 - y > 2) flush()
           if (!n) { y = $2; x0 = $1; text = "" }
           x1 = $3; w = $5; for (i = 6; i <= NF; i++) w = w " " $i
           text = text (n ? " " : "") w; n++ }
         END { flush() }'
}

# point_x: for each "xMin xMax number" line, where the number's decimal point
# (its last "." or ",") ends, or where the number ends when it has none. In
# Arial every digit has one width and the point and the comma half of it.
point_x() {
  awk '{ units = 0; upto = 0
         for (i = 1; i <= length($3); i++) {
           units += substr($3, i, 1) ~ /[.,]/ ? 0.5 : 1
           if (substr($3, i, 1) ~ /[.,]/) upto = units
         }
         printf "%.2f %s\n", upto ? $1 + ($2 - $1) * upto / units : $2, $3 }'
}

# all_at X WHAT: every "x label" line of standard input has its x at X
# (within 0.75 points), and there is one at least. Fed by process
# substitution, so that a failure counts in this shell.
all_at() {
  local out
  out=$(awk -v x="$1" '{ n++; d = $1 - x; if (d < -0.75 || d > 0.75) print "  " $0 " (expected " x ")" }
                       END { if (!n) print "  nothing found" }')
  [ -z "$out" ] || fail "$2:"$'\n'"$out"
}

# pixel PDF PAGE X Y: "r g b" of the page rendered at 72 dots an inch.
pixel() {
  pdftoppm -f "$2" -l "$2" -r 72 -x "$3" -y "$4" -W 1 -H 1 -singlefile "$1" "$work/pixel"
  tail -c 3 "$work/pixel.ppm" | od -An -tu1 | awk '{ print $1, $2, $3 }'
}

# near_colour "r g b" "r g b": each channel within 8.
near_colour() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, p, " "); split(b, q, " ")
    for (i = 1; i <= 3; i++) { d = p[i] - q[i]; if (d < -8 || d > 8) exit 1 } }'
}

for printer in laser draft; do
  rm -rf "${work:?}/$printer"
  status=0
  (cd "$work" && LUMECK_PRINTERS="$work/$printer.ini" timeout 120 "$morvane" invoice.txt 2> "$work/stderr") || status=$?
  [ "$status" = 0 ] || { fail "$printer: the viewer ended with $status: $(cat "$work/stderr")"; continue; }
  pdf="$work/$printer/0001.pdf"
  [ -f "$pdf" ] || { fail "$printer: no job printed"; continue; }

  # ---- the job: two pages, the report's title ----------------------------------
  ticket=$(cat "$work/$printer/0001.ticket")
  grep -qx 'pages=2' <<< "$ticket" || fail "$printer: ticket: $(grep '^pages=' <<< "$ticket")"
  grep -qx 'title=Invoice 2024-0417' <<< "$ticket" || fail "$printer: ticket: $(grep '^title=' <<< "$ticket")"
  [ "$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')" = 2 ] || fail "$printer: the PDF has not 2 pages"
  words "$pdf" 1 > "$work/page1"
  words "$pdf" 2 > "$work/page2"

  # ---- the letterhead is the paper's: never printed --------------------------------
  for word in SINCE Directors:; do
    grep -q " $word\$" "$work/page1" "$work/page2" && fail "$printer: the background's \"$word\" was printed"
  done

  # ---- the address: five lines from the top left corner of its frame ---------------
  # The frame ADDRESS spans 0.9 to 3.9 inches across and 1.9 to 3.0 down.
  address=$(lines "$(pt 0.9)" "$(pt 1.9)" "$(pt 3.9)" "$(pt 3.0)" < "$work/page1")
  expected_address="Northfield Dental Practice
Attn. Dr Aoife Brennan, Accounts
7 Orchard Row
Galway H91 E2K4
Ireland"
  [ "$(cut -d' ' -f4- <<< "$address")" = "$expected_address" ] ||
    fail "$printer: the address frame holds:"$'\n'"$address"
  # Line n starts at the frame's left edge, (n - 1) sixths of an inch below its top.
  all_at "$(pt 0.9)" "$printer: address lines not at the frame's left edge" < <(awk '{ print $2, $4 }' <<< "$address")
  all_at "$(pt 1.9)" "$printer: address lines not a sixth of an inch apart from the frame's top" \
    < <(awk '{ print $1 - 12 * (NR - 1), $4 }' <<< "$address")

  # ---- the item table ----------------------------------------------------------------
  # Item rows are the lines with an item number (P-2040); their last three
  # numbers are the quantity, the unit price and the amount.
  lines 0 0 9999 9999 < "$work/page1" > "$work/lines1"
  rows=$(awk '$0 ~ / [A-Z]-[0-9][0-9][0-9][0-9] /' "$work/lines1")
  [ "$(wc -l <<< "$rows")" = 10 ] || fail "$printer: $(wc -l <<< "$rows") item rows, expected 10"
  # number_boxes N: "xMin xMax text" of the N-th number from the right of every item row.
  number_boxes() {
    while read -r y _; do
      awk -v y="$y" '$2 - y < 2 && y - $2 < 2 && $5 ~ /^[0-9][0-9,]*(\.[0-9]+)?$/ { print $1, $3, $5 }' "$work/page1" |
        sort -k1,1n | tail -n "$1" | head -n 1
    done <<< "$rows"
  }
  # Quantities on the decimal point at column 42 (4.9 inches), unit prices
  # at column 55 (6.2 inches), amounts right-aligned at column 68 (7.5).
  all_at "$(pt 4.9)" "$printer: quantity points" < <(number_boxes 3 | point_x)
  all_at "$(pt 6.2)" "$printer: unit price points" < <(number_boxes 2 | point_x)
  all_at "$(pt 7.5)" "$printer: amounts' right ends" < <(number_boxes 1 | awk '{ print $2, $3 }')
  # The totals and the invoice's details end there too.
  right_ends() {
    local label
    for label in Subtotal VAT Total "Invoice no." "Customer no." "Payment due"; do
      grep -E "^[0-9.]+ [0-9.]+ [0-9.]+ $label" "$work/lines1" | head -n 1 | awk '{ print $3, $0 }'
    done
  }
  [ "$(right_ends | wc -l)" = 6 ] || fail "$printer: not every total and detail found:"$'\n'"$(right_ends)"
  all_at "$(pt 7.5)" "$printer: totals' and details' right ends" < <(right_ends)
  grep -q 'Total due (EUR) 3,756.21$' "$work/lines1" || fail "$printer: no total line: $(grep Total "$work/lines1")"

  # ---- justified paragraphs ------------------------------------------------------------
  # justified WHAT PAGEWORDS LEFT RIGHT TOP BOTTOM SHORT: every line of the
  # frame starts at its left edge and ends at its right edge, except SHORT
  # lines (the last line of each paragraph), which end before it. A word
  # beyond the edge is not in the frame's lines: its line ends short.
  justified() {
    local body
    body=$(lines "$(pt "$3")" "$(pt "$5")" "$(pt "$4")" "$(pt "$6")" < "$2")
    [ "$(wc -l <<< "$body")" -ge 3 ] || { fail "$1: too few lines:"$'\n'"$body"; return; }
    all_at "$(pt "$3")" "$1: lines not at the frame's left edge" < <(awk '{ print $2, $0 }' <<< "$body")
    local short
    short=$(awk -v r="$(pt "$4")" '{ d = r - $3; if (d > 0.75) print }' <<< "$body")
    [ "$(grep -c . <<< "$short")" = "$7" ] ||
      fail "$1: $(grep -c . <<< "$short") lines end short of the right edge, expected $7:"$'\n'"$short"
  }
  # The payment text: its frame spans 0.95 to 7.35 inches across and 8.2
  # to 9.25 down; the paragraph starts a line below the heading.
  justified "$printer: payment paragraph" "$work/page1" 0.95 7.35 8.3 9.25 1
  # The terms of sale: eight paragraphs flowing from the left column into
  # the right one (0.8 to 3.95 and 4.35 to 7.5 inches, 1.95 to 5.7 down),
  # four in each.
  justified "$printer: terms, left column" "$work/page2" 0.8 3.95 1.95 5.7 4
  justified "$printer: terms, right column" "$work/page2" 4.35 7.5 1.95 5.7 4
  first=$(lines "$(pt 4.35)" "$(pt 1.95)" "$(pt 7.5)" "$(pt 5.7)" < "$work/page2" | head -n 1)
  grep -q ' 5\. Retention of title\. ' <<< "$first" || fail "$printer: the right column begins: $first"

  # ---- the signature: one picture of 480 x 128 pixels, on page 1 ---------------------
  images=$(pdfimages -list "$pdf" | awk 'NR > 2 { print $1, $4, $5 }')
  [ "$images" = "1 480 128" ] || fail "$printer: the job's pictures (page width height): $images"

  # ---- the pie: the largest slice left of the centre, the second right of it -----------
  # The pie fills 0.8 to 1.8 inches across and 6.8 to 7.8 down: its centre
  # lies at (93.6, 525.6) points, and 28 points to either side lie inside.
  near_colour "$(pixel "$pdf" 1 65 526)" "0 51 102" || fail "$printer: left of the pie's centre: $(pixel "$pdf" 1 65 526)"
  near_colour "$(pixel "$pdf" 1 122 526)" "230 126 34" || fail "$printer: right of the pie's centre: $(pixel "$pdf" 1 122 526)"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "invoice example checks passed"
