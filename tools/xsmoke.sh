#!/usr/bin/env bash
# Smoke test of the window programs under a real X server: starts a virtual X
# server (Xvfb) with a small window manager (openbox), then each program in
# turn; checks that its main window carries exactly its caption, grabs the
# screen to <build>/screenshots/x_<program>.png and closes the window as a
# person would (Alt+F4), expecting the program to end. A window of fixed size
# must keep its size when asked for another one and when the user asks the
# window manager to maximize it (a double click on openbox's title bar).
#
# Usage: tools/xsmoke.sh [build folder]   (default: build)
# Exits 0 with a printed reason when the tools or the X server are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
bin="$build/bin"
shots="$build/screenshots"
export LC_ALL=C.UTF-8

# Program and the caption of its main window; a third field "stays" marks a
# first window without a close box, which Alt+F4 must leave open (the script
# then ends the program itself), "fixed" a window of fixed size.
programs=(
  "LIB|LIB资源提取工具-Nubbin"
  "Gamsplit|RIR A系列RPG Gamsplit器"
  "Nubbin|Nubbin-Ver 1.0"
  "Titlesmith|Titlesmith"
  "Pixelkiln|Plinth Pixelkiln"
  "Batchsmith|Kilnbatch——Ormsway软件|fixed"
  "Talewright|Talewright|stays"
)

source tools/x_server.sh
start_x_server xsmoke 1024x768x24 "" import
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
mkdir -p "$shots"

# The client size of a window, "WIDTHxHEIGHT".
window_size() {
  xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: *//p'
}

# A window of fixed size keeps it: asked for a larger size, and maximized by
# a double click on its title bar (which needs xwininfo and xprop to find).
# Prints what changed; nothing when it kept its size.
fixed_size_changes() {
  local window=$1 size width left top extents title
  size=$(window_size "$window")
  width=${size%x*}
  xdotool windowsize "$window" 1200 900
  sleep 0.5
  [ "$(window_size "$window")" = "$size" ] || echo "a request for 1200x900 made it $(window_size "$window")"
  if ! command -v xwininfo >/dev/null || ! command -v xprop >/dev/null; then
    echo "xsmoke: (no maximize check: xwininfo or xprop is not installed)" >&2
    return
  fi
  left=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left X: *//p')
  top=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left Y: *//p')
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p')  # left, right, top, bottom
  title=$(echo "$extents" | cut -d, -f3 | tr -d ' ')
  # The middle of the title: a double click on openbox's window icon at its left closes the window.
  xdotool mousemove $((left + width / 2)) $((top - title / 2)) click --repeat 2 --delay 80 1
  sleep 0.5
  [ "$(window_size "$window")" = "$size" ] || echo "a double click on its title bar made it $(window_size "$window")"
}

failed=0
for entry in "${programs[@]}"; do
  IFS='|' read -r program caption mark <<<"$entry"
  "$bin/$program" >"$work/$program.log" 2>&1 &
  pid=$!
  started+=("$pid")
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  if [ -z "$window" ]; then
    echo "xsmoke: $program: no window appeared"
    failed=1
    continue
  fi
  sleep 0.5  # let it paint
  title=$(xdotool getwindowname "$window")
  import -window root "$shots/x_$program.png"
  if [ "$title" = "$caption" ]; then
    echo "xsmoke: $program: caption \"$title\", screenshot $shots/x_$program.png"
  else
    echo "xsmoke: $program: caption \"$title\", expected \"$caption\""
    failed=1
  fi
  if [ "${mark:-}" = fixed ]; then
    changes=$(fixed_size_changes "$window")
    if [ -n "$changes" ]; then
      echo "xsmoke: $program: its fixed frame changed size: $changes"
      failed=1
    fi
  fi
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if [ "${mark:-}" = stays ]; then
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid"
    else
      echo "xsmoke: $program: ended on Alt+F4, though its window has no close box"
      failed=1
    fi
  elif kill -0 "$pid" 2>/dev/null; then
    echo "xsmoke: $program: still running after its window was closed"
    failed=1
  fi
done

# Talewright's keys, focus, questions and notes on every way out, under a
# server of its own.
tools/xtalewright.sh "$build" || failed=1
exit "$failed"
