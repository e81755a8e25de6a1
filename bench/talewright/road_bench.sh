#!/usr/bin/env bash
# Times Talewright's compile road on examples/1-1.txt, offscreen, from the
# click on "是" to the report page shown, against test and stamphead started
# one after the other on the same script, as a person runs them by hand (the
# work the road exists to do). The road adds two log pre-fills and the
# interpreter under each program, the notice and the report page. The driver
# runs the two in turns and takes the median of the per-pair ratios
# (bench/pairs.h). Goal: within 15x of the programs by hand (0.3 s over the
# 20 ms they take on the machine the goal was set on) and a median road under
# 300 ms.
#
# Usage: bench/talewright/road_bench.sh [runs]   (runs: pairs, default 11;
# BUILD_DIR, absolute or relative to the repository, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${BUILD_DIR:-build}"
runs="${1:-11}"
source bench/pairs.sh
driver="$build_dir/bench/talewright_road_bench"
[ -x "$driver" ] || { echo "missing $driver: build first" >&2; exit 1; }
for program in test stamphead batchrun; do
  [ -x "$build_dir/bin/$program" ] || { echo "missing $build_dir/bin/$program: build first" >&2; exit 1; }
done

measured=$(QT_QPA_PLATFORM=offscreen "$driver" examples/1-1.txt "$build_dir/bin" "$runs" 2>/dev/null) ||
  { echo "the road did not reach its report page" >&2; exit 1; }
read -r road hand ratio <<< "$measured"
echo "$runs pairs of runs, milliseconds: examples/1-1.txt"
status=0
verdict "road" "$road" "by hand" "$hand" "$ratio" 15 || status=1
awk -v t="$road" 'BEGIN { over = t >= 300; printf "road median %.1f ms from \"是\" to the report page (goal: under 300 ms)%s\n", t, over ? "  OVER GOAL" : ""; exit over }' ||
  status=1
exit $status
