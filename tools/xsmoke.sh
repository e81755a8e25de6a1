#!/usr/bin/env bash
# Smoke test of the window programs under a real X server: starts a virtual X
# server (Xvfb) with a small window manager (openbox), then each program in
# turn; checks that its main window carries exactly its caption, grabs the
# screen to <build>/screenshots/x_<program>.png and closes the window as a
# person would (Alt+F4), expecting the program to end.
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
# then ends the program itself).
programs=(
  "LIB|LIB资源提取工具-Nubbin"
  "Gamsplit|RIR A系列RPG Gamsplit器"
  "Nubbin|Nubbin-Ver 1.0"
  "Titlesmith|Titlesmith"
  "Pixelkiln|Plinth Pixelkiln"
  "Batchsmith|Kilnbatch——Ormsway软件"
  "Talewright|Talewright|stays"
)

for tool in Xvfb openbox xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "xsmoke: skipped: $tool is not installed"
    exit 0
  fi
done

work=$(mktemp -d)
started=()  # process ids of everything this script starts
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the descriptor given.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "xsmoke: skipped: the X server did not start:"
  sed 's/^/  /' "$work/xvfb.log" | tail -n 5
  exit 0
fi
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
started+=($!)
sleep 1
mkdir -p "$shots"

failed=0
for entry in "${programs[@]}"; do
  IFS='|' read -r program caption closing <<<"$entry"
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
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if [ "${closing:-}" = stays ]; then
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
