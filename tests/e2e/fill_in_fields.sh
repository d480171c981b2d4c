#!/usr/bin/env bash
# End to end: a fill-in field of a report in the viewer's preview window on
# a real X display (Xvfb of its own). The viewer shows
#   Morvane form.txt -PREVIEW
# whose page has a fill-in field and a button to the next page; the script
# finds the field by its colour on a screenshot, clicks into it, types over
# its value (xdotool), goes to page 2 and back with the button, checks the
# typed text still shows, ends the viewer with Esc and reads the fill-in
# data file it wrote beside the report.
# Usage: fill_in_fields.sh BUILD_DIR
set -uo pipefail

source_dir=${LUMECK_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
source "$source_dir/tests/e2e/lib/x_display.sh"
x_session "${1:?build folder}"

printf '%s\r\n' '<TITLE=Fill-in check><PREVIEW=100>' \
  '<AT=1,1><#CITY><AT=1.4,4><SENSITIVE#CITY,NAME=city,VALUE=Bonn>' \
  '<AT=2,1><#GO><AT=2.4,3><SENSITIVE#GO,TYPE=BUTTON,VALUE=Next,ACTION=NEXT><AT=4,1>Page 1' >"$work/form.txt"
printf '\f<AT=2,1><#BACK><AT=2.4,3><SENSITIVE#BACK,TYPE=BUTTON,VALUE=Back,ACTION=PREV><AT=4,1>Page 2\r\n' >>"$work/form.txt"
cat > "$work/printers.ini" <<'INI'
[E2E Screen Printer]
dpi = 300
paper = A4
offset = 0,0
default = yes
output = out
INI
show_preview form.txt "Fill-in check"

# bounds SHOT COLOUR: the bounding box (W H X Y) of the colour on the shot.
bounds() {
  convert "$1" -fuzz 2% -fill black +opaque "$2" -fill white -opaque "$2" -format '%@' info: 2>/dev/null |
    tr 'x+' '  '
}
field="rgb(255,255,206)"  # the fill-in fields' background
shot first
read -r fw fh fx fy <<<"$(bounds "$work/first.png" "$field")"
if [ -z "${fw:-}" ] || [ "$fw" -lt 40 ] || [ "$fh" -lt 8 ]; then
  fail "no fill-in field shows (${fw:-?}x${fh:-?})"
  exit 1
fi
# At 100 % on a 96-dots-per-inch screen the field of 3 by 0.4 inches is
# about 288 by 38 pixels.
[ "$fw" -gt 250 ] && [ "$fw" -lt 330 ] || fail "the field is $fw pixels wide, not about 288"
[ "$fh" -gt 30 ] && [ "$fh" -lt 46 ] || fail "the field is $fh pixels high, not about 38"
box="${fw}x${fh}+${fx}+${fy}"
[ "$(count "$work/first.png" "$box" black 30%)" -gt 20 ] || fail "the field shows no value"

# Into the field, over its value.
xdotool mousemove --sync $((fx + fw / 2)) $((fy + fh / 2)) click 1
sleep 0.3
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "Koeln am Rhein"
shot typed
typed=$(count "$work/typed.png" "$box" black 30%)
before=$(count "$work/first.png" "$box" black 30%)
[ "$typed" -gt "$before" ] || fail "the typed text does not show ($before, then $typed dark pixels)"

# Page 2 with the button an inch (96 pixels) below the field, then back
# with page 2's button in the same place: the field shows the typed text
# again.
button_x=$((fx + 40))
button_y=$((fy + 96 + 15))
xdotool mousemove --sync "$button_x" "$button_y" click 1
shot second
[ "$(count "$work/second.png" "$box" "$field" 2%)" -lt 10 ] || fail "the button did not leave page 1"
xdotool mousemove --sync "$button_x" "$button_y" click 1
shot back
again=$(count "$work/back.png" "$box" black 30%)
[ "$again" -gt "$before" ] || fail "back on page 1 the field lost the typed text ($again dark pixels)"

close_with_escape
expected=$(printf '1\tCITY\tKoeln am Rhein\r\n' | od -c)
[ -f "$work/form.lkf" ] || fail "no fill-in data file form.lkf"
[ "$(od -c <"$work/form.lkf" 2>/dev/null)" = "$expected" ] ||
  fail "form.lkf holds $(od -c <"$work/form.lkf" 2>/dev/null)"

finish "fill-in field end-to-end checks passed"
