# Sourced by the end-to-end scripts that drive the viewer on a real X
# display (Xvfb of their own): the session (the viewer of the build, a
# scratch folder, Xvfb), the checks' bookkeeping, screenshots and pixel
# counts. Needs bash.

# x_session BUILD_DIR [TOOL...]: sets `morvane` (the build's viewer) and
# `work` (a scratch folder, removed at the end with the viewer and Xvfb
# stopped by their pids `viewer` and `xvfb`), checks that the tools are
# there (Xvfb, xdotool, ImageMagick and the TOOLs given), starts Xvfb on a
# free display and exports DISPLAY. Exits the script with 1 when any of it
# fails.
x_session() {
  morvane="$(cd "$1" && pwd)/viewer/Morvane"
  shift
  [ -x "$morvane" ] || { echo "no viewer at $morvane" >&2; exit 1; }
  local tool
  for tool in Xvfb xdotool import convert "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup installs it)" >&2; exit 1; }
  done
  work=$(mktemp -d)
  xvfb=""
  viewer=""
  failures=0
  trap x_cleanup EXIT
  start_xvfb
}

x_cleanup() {
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# finish TEXT: the script's end; exit 1 when a check failed, else TEXT.
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "$1"
}

# start_xvfb: returns once the display answers.
start_xvfb() {
  local display="" n
  # A display nobody uses: neither its lock file nor its socket exists.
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
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb ended: $(cat "$work/xvfb.log")" >&2; exit 1; }
    sleep 0.1
  done
  echo "Xvfb did not come up on $DISPLAY" >&2
  exit 1
}

# show_preview REPORT TITLE: runs the viewer on $work/REPORT with -PREVIEW
# from $work, on the virtual printers of $work/printers.ini (its log in
# $work/viewer.log), and sets `window` to its preview window, titled TITLE;
# exits the script with 1 when no such window shows within 30 seconds.
show_preview() {
  (cd "$work" && exec env -u QT_QPA_PLATFORM -u LUMECK_HEADLESS LUMECK_PRINTERS="$work/printers.ini" \
    "$morvane" "$1" -PREVIEW >"$work/viewer.log" 2>&1) &
  viewer=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "$2" 2>/dev/null | head -n 1)
  [ -n "$window" ] || { fail "no preview window appeared: $(cat "$work/viewer.log")"; exit 1; }
}

# close_with_escape: Esc ends the viewer, with exit code 0, within ten
# seconds.
close_with_escape() {
  xdotool key --clearmodifiers Escape
  for _ in $(seq 100); do
    if ! kill -0 "$viewer" 2>/dev/null; then
      wait "$viewer"
      local status=$?
      viewer=""
      [ "$status" = 0 ] || fail "the viewer ended with $status: $(cat "$work/viewer.log")"
      return
    fi
    sleep 0.1
  done
  fail "Esc did not end the viewer"
}

# count SHOT GEOMETRY COLOUR FUZZ: the pixels of the part of the screenshot
# whose colour is within FUZZ of COLOUR (any colour, black and white
# among them: the matching pixels are told by their transparency).
count() {
  convert "$1" -crop "$2" +repage -alpha off -fuzz "$4" -transparent "$3" -alpha extract -negate \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}

# shot NAME: a screenshot of the whole screen, once the window has settled,
# as $work/NAME.png.
shot() {
  sleep 0.5
  import -window root "$work/$1.png" || fail "no screenshot $1"
}
