# The one way the X scripts start a real X server; sourced by them, not run.
#
# start_x_server NAME SCREEN [DISPLAY NUMBER] TOOLS...: checks that the tools
# named are installed, starts Xvfb (on the display given, else one it picks)
# with openbox as its window manager, and exports DISPLAY and
# QT_QPA_PLATFORM=xcb. Sets `work`, a fresh folder removed at the end, and
# `started`, the process ids that the end stops; the caller adds its own.
# Exits the script with 0 and a printed reason, prefixed by NAME, when a tool
# or the X server is missing: a machine without them skips the X checks.
start_x_server() {
  local name=$1 screen=$2 display_number=$3 tool
  shift 3
  for tool in Xvfb openbox xdotool "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$name: skipped: $tool is not installed"
      exit 0
    fi
  done
  work=$(mktemp -d)
  started=()
  trap 'for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT
  if [ -n "$display_number" ]; then
    Xvfb ":$display_number" -screen 0 "$screen" -nolisten tcp 2>"$work/xvfb.log" &
    started+=($!)
    echo "$display_number" >"$work/display"
  else
    # Xvfb picks a free display and writes its number to the descriptor given.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    started+=($!)
  fi
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$work/display" 2>/dev/null || true)"
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  if ! xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "$name: skipped: the X server did not start:"
    sed 's/^/  /' "$work/xvfb.log" | tail -n 5
    exit 0
  fi
  export QT_QPA_PLATFORM=xcb
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  started+=($!)
  sleep 1
}
