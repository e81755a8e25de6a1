#!/usr/bin/env bash
# Times Talewright from its start to its start page being painted against
# Titlesmith from its start to its window, offscreen, in one run (program
# start, libraries and fonts included). Goal: Talewright within 1.5x of
# Titlesmith and under 300 ms.
#
# Usage: bench/talewright/talewright_bench.sh [runs]   (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${BUILD_DIR:-build}"
runs="${1:-10}"
for program in talewright titlesmith; do
  [ -x "$build_dir/bench/${program}_start_bench" ] || { echo "missing $build_dir/bench/${program}_start_bench: build first" >&2; exit 1; }
done

# best PROGRAM: the least of `runs` start times in milliseconds.
best() {
  local least=""
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    shown=$(QT_QPA_PLATFORM=offscreen "$build_dir/bench/$1_start_bench" 2>/dev/null)
    ms=$(awk -v a="$shown" -v b="$start" 'BEGIN { printf "%.1f", (a - b) / 1e6 }')
    if [ -z "$least" ] || awk -v a="$ms" -v b="$least" 'BEGIN { exit !(a < b) }'; then least=$ms; fi
  done
  echo "$least"
}

echo "best of $runs runs, milliseconds from the start to the end of the first paint"
titlesmith=$(best titlesmith)
talewright=$(best talewright)
ratio=$(awk -v a="$talewright" -v b="$titlesmith" 'BEGIN { printf "%.2f", a / b }')
verdict=$(awk -v r="$ratio" -v t="$talewright" 'BEGIN { print (r <= 1.5 && t < 300 ? "ok" : "SLOW") }')
printf 'Titlesmith %8s   Talewright %8s   %5sx  %s\n' "$titlesmith" "$talewright" "$ratio" "$verdict"
[ "$verdict" = ok ]
