#!/usr/bin/env bash
# Times Libshift on a large paged game library (2,725 entries, half of them
# images) against `cp` of the same file, alternating in one run. Goal: the
# best run within 3x of cp's best (the average is shown for how loaded the
# machine was).
#
# Usage: bench/libshift/libshift_bench.sh [runs]   (runs default 20; BUILD_DIR,
# absolute or relative to the repository, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=$(cd "${BUILD_DIR:-build}" 2>/dev/null && pwd) || { echo "missing build folder ${BUILD_DIR:-build}: build first" >&2; exit 1; }
generator="$build_dir/bench/libshift_bench_library"
libshift="$build_dir/bin/Libshift"
runs="${1:-20}"
for program in "$generator" "$libshift"; do
  [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" "$work/game.lib"
cd "$work"

# The whole run of each: Libshift reads the name, converts and writes Ogame.lib;
# cp writes a copy of the same library.
best_tool="" best_copy="" total_tool=0 total_copy=0
for _ in $(seq "$runs"); do
  rm -f Ogame.lib copy.lib
  start=${EPOCHREALTIME/./}
  echo game.lib | "$libshift" > /dev/null
  middle=${EPOCHREALTIME/./}
  cp game.lib copy.lib
  end=${EPOCHREALTIME/./}
  tool=$(( middle - start )) copy=$(( end - middle ))
  total_tool=$(( total_tool + tool )) total_copy=$(( total_copy + copy ))
  if [ -z "$best_tool" ] || [ "$tool" -lt "$best_tool" ]; then best_tool=$tool; fi
  if [ -z "$best_copy" ] || [ "$copy" -lt "$best_copy" ]; then best_copy=$copy; fi
done

echo "library: $(stat -c %s game.lib) bytes in, $(stat -c %s Ogame.lib) bytes out, 2725 entries; $runs runs alternating with cp"
awk -v bt="$best_tool" -v bc="$best_copy" -v tt="$total_tool" -v tc="$total_copy" -v n="$runs" 'BEGIN {
  printf "best:    Libshift %8.3f ms   cp %8.3f ms   ratio %.2f%s\n", bt / 1e3, bc / 1e3, bt / bc, (bt / bc <= 3 ? "" : "  (over 3x)")
  printf "average: Libshift %8.3f ms   cp %8.3f ms   ratio %.2f\n", tt / n / 1e3, tc / n / 1e3, tt / tc
  exit (bt / bc <= 3 ? 0 : 1)
}'
