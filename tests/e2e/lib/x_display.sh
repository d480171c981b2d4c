# Sourced by the end-to-end scripts that drive the viewer on a real X
# display: starts Xvfb on a free display of its own and exports DISPLAY.
# The caller keeps its pid in $xvfb and stops it by that pid; `work` is the
# caller's scratch folder (Xvfb's log goes there). Needs bash.

# start_xvfb: returns once the display answers; exits the script with 1 when
# no display is free or Xvfb does not come up.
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

# wait_for_end PID: true when the process ends within ten seconds.
wait_for_end() {
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
