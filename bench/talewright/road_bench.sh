#!/usr/bin/env bash
# Times Talewright's compile road on examples/1-1.txt, offscreen, from the
# click on "是" to the report page shown, against test and stamphead started
# one after the other on the same script, as a person runs them by hand (the
# work the road exists to do). The road adds two log pre-fills and the
# interpreter under each program, the notice and the report page. Goal:
# within 15x of the programs by hand (0.3 s over the 20 ms they take on the
# machine the goal was set on) and under 300 ms.
#
# Usage: bench/talewright/road_bench.sh [runs]   (best of runs, default 10;
# BUILD_DIR, absolute or relative to the repository, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${BUILD_DIR:-build}"
runs="${1:-10}"
driver="$build_dir/bench/talewright_road_bench"
[ -x "$driver" ] || { echo "missing $driver: build first" >&2; exit 1; }
for program in test stamphead batchrun; do
  [ -x "$build_dir/bin/$program" ] || { echo "missing $build_dir/bin/$program: build first" >&2; exit 1; }
done

read -r road hand < <(QT_QPA_PLATFORM=offscreen "$driver" examples/1-1.txt "$build_dir/bin" "$runs" 2>/dev/null)
[ -n "${hand:-}" ] || { echo "the road did not reach its report page" >&2; exit 1; }
ratio=$(awk -v a="$road" -v b="$hand" 'BEGIN { printf "%.2f", a / b }')
verdict=$(awk -v r="$ratio" -v t="$road" 'BEGIN { print (r <= 15 && t < 300 ? "ok" : "SLOW") }')
echo "best of $runs runs, milliseconds: examples/1-1.txt"
printf 'test + stamphead by hand %8s   road from "是" to the report page %8s   %5sx  %s\n' "$hand" "$road" "$ratio" \
  "$verdict"
[ "$verdict" = ok ]
