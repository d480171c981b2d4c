#!/usr/bin/env bash
# End to end: the viewer's preview window on a real X display. The script
# starts Xvfb on a free display of its own, runs
#   Morvane examples/welcome.txt -PREVIEW
# there, takes screenshots of the screen (ImageMagick's import), checks that
# the tool bars and the page show, sends PgDn and Esc (xdotool) and checks
# that the page changed and the program ended; Xvfb is stopped by its pid.
# It needs no desktop but the Xvfb it starts.
# Usage: preview_window.sh BUILD_DIR
set -uo pipefail

source_dir=${LUMECK_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
source "$source_dir/tests/e2e/lib/x_display.sh"
x_session "${1:?build folder}" compare

# The example and a virtual printer, in a folder of their own (the window
# writes its settings file into the current folder).
cp "$source_dir/examples/welcome.txt" "$source_dir/examples/welcome.tsv" "$work/"
cat > "$work/printers.ini" <<'EOF'
[E2E Screen Printer]
dpi = 600
paper = A4
offset = 100,100
default = yes
output = out
EOF
show_preview welcome.txt "Welcome to Lumeck"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT

shot first
top="${WIDTH}x40+${X}+${Y}"                       # where the tool bars dock at the top
page="$((WIDTH * 2 / 3))x$((HEIGHT - 80))+$((X + WIDTH / 3))+$((Y + 45))"
# The arrows of the page bar are the only blue of the tool bars.
[ "$(count "$work/first.png" "$top" "rgb(40,110,200)" 12%)" -gt 20 ] || fail "the tool bars do not show"
# The page printer's background, the white page and the text on it.
[ "$(count "$work/first.png" "$page" "rgb(48,43,74)" 3%)" -gt 1000 ] || fail "the preview's background does not show"
[ "$(count "$work/first.png" "$page" "white" 1%)" -gt 20000 ] || fail "no page shows"
[ "$(count "$work/first.png" "$page" "black" 15%)" -gt 50 ] || fail "no text shows on the page"

xdotool windowfocus --sync "$window" 2>/dev/null || fail "the window took no focus"
xdotool key --clearmodifiers Next
shot second
changed=$(compare -metric AE -crop "$page" "$work/first.png" "$work/second.png" null: 2>&1 | cut -d' ' -f1)
[ "${changed%.*}" -gt 1000 ] 2>/dev/null || fail "PgDn changed nothing on the page ($changed pixels)"

close_with_escape
[ -f "$work/mrv.ini" ] || fail "the window wrote no settings file when it closed"
[ ! -d "$work/out" ] || fail "a preview run printed"

finish "preview window end-to-end checks passed"
