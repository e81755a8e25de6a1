#!/usr/bin/env bash
# Times Talewright from its start to its start page being painted against
# Titlesmith from its start to its window, offscreen (program start,
# libraries and fonts included). Both start as whole processes in turns
# (bench/pairs.sh); the goal is a median pair ratio of 1.5x or less, and a
# median start of Talewright under 300 ms.
#
# Usage: bench/talewright/talewright_bench.sh [runs]   (runs: pairs, default 21;
# BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=$(cd "${BUILD_DIR:-build}" 2>/dev/null && pwd) || { echo "missing build folder ${BUILD_DIR:-build}: build first" >&2; exit 1; }
runs="${1:-21}"
source bench/pairs.sh
for program in talewright titlesmith; do
  [ -x "$build_dir/bench/${program}_start_bench" ] || { echo "missing $build_dir/bench/${program}_start_bench: build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data"

echo "$runs pairs of starts, milliseconds from the start to the end of the first paint (offscreen)"
measured=$(paint_pairs "$runs" "$build_dir/bench/talewright_start_bench" "$build_dir/bench/titlesmith_start_bench")
read -r talewright titlesmith ratio <<< "$measured"
status=0
verdict Talewright "$talewright" Titlesmith "$titlesmith" "$ratio" 1.5 || status=1
awk -v t="$talewright" 'BEGIN { over = t >= 300; printf "Talewright median start %.1f ms (goal: under 300 ms)%s\n", t, over ? "  OVER GOAL" : ""; exit over }' ||
  status=1
exit $status
