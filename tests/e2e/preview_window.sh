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

build=${1:?build folder}
morvane="$(cd "$build" && pwd)/viewer/Morvane"
source_dir=${LUMECK_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
[ -x "$morvane" ] || { echo "no viewer at $morvane" >&2; exit 1; }
for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
viewer=""
cleanup() {
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A display nobody uses: neither its lock file nor its socket exists.
display=""
for n in $(seq 91 199); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    display=$n
    break
  fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$display"
for _ in $(seq 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb ended: $(cat "$work/xvfb.log")" >&2; exit 1; }
  sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "Xvfb did not come up on $DISPLAY" >&2; exit 1; }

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
(cd "$work" && exec env -u QT_QPA_PLATFORM -u LUMECK_HEADLESS LUMECK_PRINTERS="$work/printers.ini" \
  "$morvane" welcome.txt -PREVIEW >"$work/viewer.log" 2>&1) &
viewer=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name "Welcome to Lumeck" 2>/dev/null | head -n 1)
[ -n "$window" ] || { fail "no preview window appeared: $(cat "$work/viewer.log")"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT

# count SHOT GEOMETRY COLOUR FUZZ: the pixels of the part of the screenshot
# whose colour is within FUZZ of COLOUR.
count() {
  convert "$1" -crop "$2" +repage -fuzz "$4" -fill black +opaque "$3" -fill white -opaque "$3" \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}
# shot NAME: a screenshot of the whole screen once the window has settled.
shot() {
  sleep 0.5
  import -window root "$work/$1.png" || fail "no screenshot $1"
}

shot first
top="${WIDTH}x40+${X}+${Y}"                       # where the tool bars dock at the top
page="$((WIDTH * 2 / 3))x$((HEIGHT - 80))+$((X + WIDTH / 3))+$((Y + 45))"
# The arrows of the page bar are the only blue of the tool bars.
[ "$(count "$work/first.png" "$top" "rgb(40,110,200)" 12%)" -gt 20 ] || fail "the tool bars do not show"
# The page printer's background, the white page and the text on it.
[ "$(count "$work/first.png" "$page" "rgb(48,43,74)" 3%)" -gt 1000 ] || fail "the preview's background does not show"
[ "$(count "$work/first.png" "$page" "white" 1%)" -gt 20000 ] || fail "no page shows"
[ "$(count "$work/first.png" "$page" "black" 15%)" -gt 200 ] || fail "no text shows on the page"

xdotool windowfocus --sync "$window" 2>/dev/null || fail "the window took no focus"
xdotool key --clearmodifiers Next
shot second
changed=$(compare -metric AE -crop "$page" "$work/first.png" "$work/second.png" null: 2>&1 | cut -d' ' -f1)
[ "${changed%.*}" -gt 1000 ] 2>/dev/null || fail "PgDn changed nothing on the page ($changed pixels)"

xdotool key --clearmodifiers Escape
ended=""
for _ in $(seq 100); do
  kill -0 "$viewer" 2>/dev/null || { ended=yes; break; }
  sleep 0.1
done
if [ -n "$ended" ]; then
  wait "$viewer"
  status=$?
  viewer=""
  [ "$status" = 0 ] || fail "the viewer ended with $status: $(cat "$work/viewer.log")"
else
  fail "Esc did not end the viewer"
fi
[ -f "$work/mrv.ini" ] || fail "the window wrote no settings file when it closed"
[ ! -d "$work/out" ] || fail "a preview run printed"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "preview window end-to-end checks passed"
