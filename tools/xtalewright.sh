#!/usr/bin/env bash
# Talewright under a real X server (Xvfb with openbox), where the window
# manager decides focus and stacking, used as a person would with xdotool:
# Enter and Esc on its questions, one question at a time, the notice that
# leaves the keyboard with the page, a click into the path box, notes typed
# and written on every way out, and notes that cannot be saved, which never
# keep the author in. Each run has its own data, runtime and script folders;
# the checks are on what the program leaves in them.
#
# Usage: tools/xtalewright.sh [build folder] [display number]
# Without a display number the X server picks a free one. Exits 0 with a
# printed reason when the tools or the X server are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
display_number="${2:-}"
program="$(cd "$build/bin" && pwd)/Talewright"
export LC_ALL=C.UTF-8

source tools/x_server.sh
start_x_server xtalewright 1280x1024x24 "$display_number"

failed=0
run=""   # the folder of the current run
pid=""   # Talewright's process id

fail() {
  echo "xtalewright: $run: $*"
  failed=1
}

# Starts Talewright (on a script when one is given) with the run's folders.
start() {
  XDG_DATA_HOME="$run/data" XDG_RUNTIME_DIR="$run/runtime" "$program" "$@" >"$run/log" 2>&1 &
  pid=$!
  started+=("$pid")
  xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1 || true
  sleep 0.5
}

# A new run: its folders, note.dat holding `$1`, and the script s/1-1.txt.
new_run() {
  run="$work/$2"
  mkdir -p "$run/data/zadkit" "$run/s"
  mkdir -m 0700 "$run/runtime"
  printf '%b' "$1" >"$run/data/zadkit/note.dat"
  printf 'CALLBACK\r\n' >"$run/s/1-1.txt"
}

ended() { ! kill -0 "$pid" 2>/dev/null || [ "$(ps -o stat= -p "$pid" | cut -c1)" = Z ]; }

# Waits up to 5 s for the program to end.
expect_end() {
  for _ in $(seq 50); do ended && return 0; sleep 0.1; done
  fail "still running after $1"
  kill "$pid" 2>/dev/null || true
}

expect_running() { ended && fail "ended after $1" || true; }

active() { xdotool getactivewindow 2>/dev/null || echo 0; }
size_of() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: //p'; }

# Waits up to 5 s for the active window to have the size `$1` (635x438: a
# page or the editor; 351x130: a question).
wait_active() {
  for _ in $(seq 50); do [ "$(size_of "$(active)")" = "$1" ] && return 0; sleep 0.1; done
  fail "no active window of $1 ($2)"
  return 1
}

# A left click at client pixels "x,y" of the active window (or of the window
# given second), and a pause for its work.
click() {
  xdotool mousemove --window "${2:-$(active)}" "${1%,*}" "${1#*,}" click 1
  sleep 0.5
}
key() {
  xdotool key --clearmodifiers "$@"
  sleep 0.5
}
type_text() { xdotool type --delay 20 "$1"; }

# The places of the controls, in client pixels (twips / 15).
notes=372,400       # the editor's notes pad
finish=604,336      # the editor's "完  成"
quit=604,400        # the editor's "退  出"
row0=570,408        # a page's rightmost button: 退出, 完成
row1=465,408        # the one left of it: 下一步, 上一步 on finish
row2=360,408        # the report's 上一步
corner=411,20       # the start page's corner button
new_script=120,160  # the start page's "新 建 脚 本"
path_box=284,123    # the scene page's path box
browse=568,123      # and its browse button

# Types "new " at the start of the notes pad.
type_notes() {
  click $notes
  key ctrl+Home
  type_text "new "
}

expect_notes() {
  local written
  written=$(od -An -c "$run/data/zadkit/note.dat" | tr -s ' \n' ' ')
  [ "$written" = "$(printf '%b' "$1" | od -An -c | tr -s ' \n' ' ')" ] || fail "note.dat holds:$written"
}

# Every way out with notes typed: the editor on 1-1.txt, "new " typed into
# the notes, then the way out; note.dat then holds the notes and one CR LF.
ways=(
  "report-quit|finish:Return report:$row0"
  "finish-after-no|finish:Escape page:$row0"
  "corner-after-no|finish:Escape page:$row1 start:$corner"
  "report-next-finish|finish:Return report:$row1 page:$row0"
  "report-back-close|finish:Return report:$row2 editor:alt+F4"
  "editor-quit-no-yes|quit:Escape quit:Return"
  "editor-close-box|editor:alt+F4 box:alt+y"
)
for entry in "${ways[@]}"; do
  IFS='|' read -r name steps <<<"$entry"
  new_run 'old\r\n' "$name"
  start "$run/s/1-1.txt"
  wait_active 635x438 "the editor" || continue
  type_notes
  for step in $steps; do
    what="${step%%:*}"
    how="${step#*:}"
    case "$what" in
      finish)  # "完  成", then the save question answered by a key
        click $finish
        wait_active 351x130 "the save question" && key "$how"
        ;;
      quit)  # "退  出", then the quit question answered by a key
        click $quit
        wait_active 351x130 "the quit question" && key "$how"
        [ "$how" = Escape ] && expect_running "$step"
        ;;
      report | page)
        wait_active 635x438 "$what" && click "$how"
        ;;
      start)
        wait_active 431x274 "the start page" && click "$how"
        ;;
      editor | box)
        key "$how"
        ;;
    esac
  done
  expect_end "$name"
  expect_notes 'new old\r\n\r\n'
  [ "${name#report}" != "$name" ] && [ ! -f "$run/s/gut/1-1.gut" ] && fail "Enter on the save question compiled nothing"
done

# One question at a time: "退  出" while the save question is open brings it
# forward, and Enter answers it.
new_run 'old\r\n' one-question
start "$run/s/1-1.txt"
if wait_active 635x438 "the editor"; then
  editor=$(active)
  click $finish
  wait_active 351x130 "the save question" || true
  click $quit "$editor"
  questions=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | while read -r w; do size_of "$w"; done |
    grep -c '^351x130$' || true)
  [ "$questions" = 1 ] || fail "$questions questions shown after 退出"
  wait_active 351x130 "the save question brought forward" && key Return
  wait_active 635x438 "the report" || true
  [ -f "$run/s/gut/1-1.gut" ] || fail "the question brought forward did not compile on Enter"
  expect_running "Enter on the save question"
  click $row0
  expect_end "the report's 退出"
fi

# The wizard: keys typed while the notice shows go on into the scene name,
# and keys typed after a click into the path box land nowhere.
new_run 'old\r\n' wizard
start
wait_active 431x274 "the start page" && click $new_script
wait_active 635x438 "the welcome page" && click $row1
if wait_active 635x438 "the scene page"; then
  type_text ab
  click $row1  # no save path: the notice
  type_text cd
  sleep 1.5
  click $path_box
  type_text xyz
  click $browse
  sleep 1
  type_text "$run/s/2-1.txt"
  key Return
  click $row1  # on to the event page
  click $row1  # the lead page
  click $row1  # the editor
  wait_active 635x438 "the editor" && type_notes
  click $finish
  wait_active 351x130 "the save question" && key Return
  wait_active 635x438 "the report" && click $row0
  expect_end "the wizard's road"
  grep -q 'SETSCENENAME "abcd"' "$run/s/2-1.txt" 2>/dev/null ||
    fail "the scene name is not abcd: $(grep -a SETSCENENAME "$run/s/2-1.txt" 2>/dev/null || echo 'no script')"
  expect_notes 'new old\r\n\r\n'
fi

# Notes that are not GBK: the notice, then after an edit the question when
# the program ends, 否 back to the notes, 是 out with note.dat as it was.
new_run 'todo\r\n\xe2\x82\xac5\r\n' not-gbk
start "$run/s/1-1.txt"
key Return  # the notice naming the line
if wait_active 635x438 "the editor"; then
  type_notes
  click $finish
  wait_active 351x130 "the save question" && key Escape
  wait_active 635x438 "the finish page" && click $row0
  key Return  # 否, the default
  wait_active 635x438 "the editor, back at the notes" || true
  expect_running "否 to quitting without the notes"
  click $quit
  wait_active 351x130 "the quit question" && key Return
  key alt+y
  expect_end "是 to quitting without the notes"
  expect_notes 'todo\r\n\xe2\x82\xac5\r\n'
fi

[ "$failed" = 0 ] && echo "xtalewright: every way out wrote the notes; keys, focus and questions as expected"
exit "$failed"
