#!/usr/bin/env bash
# Times the three device image library conversions (9288/9288T, 9388/9688,
# 9188) of a library of 500 pictures of 160 x 160 against `cp` of the same
# .rlb file, in one run. Goal: each conversion within 5x of cp.
#
# Usage: bench/imagelib/imagelib_bench.sh [runs]   (runs default 5; BUILD_DIR,
# absolute or relative to the repository, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=$(cd "${BUILD_DIR:-build}" 2>/dev/null && pwd) || { echo "missing build folder ${BUILD_DIR:-build}: build first" >&2; exit 1; }
driver="$build_dir/bench/imagelib_bench"
runs="${1:-5}"
[ -x "$driver" ] || { echo "missing $driver: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/temp"
export TEMP="$work/temp"  # the 9188 intermediate goes here

"$driver" make "$work/library.rlb"
echo "library: $(stat -c %s "$work/library.rlb") bytes, 500 pictures of 160 x 160; best of $runs runs"

best_cp=""
for _ in $(seq "$runs"); do
  rm -f "$work/copy.rlb"
  start=$(date +%s%N)
  cp "$work/library.rlb" "$work/copy.rlb"
  end=$(date +%s%N)
  ms=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e6 }')
  if [ -z "$best_cp" ] || awk -v a="$ms" -v b="$best_cp" 'BEGIN { exit !(a < b) }'; then best_cp=$ms; fi
done
printf '%-6s %10s ms\n' cp "$best_cp"

status=0
while read -r form ms size; do
  ratio=$(awk -v a="$ms" -v b="$best_cp" 'BEGIN { printf "%.2f", a / b }')
  verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 5 ? "ok" : "SLOW") }')
  [ "$verdict" = ok ] || status=1
  printf '%-6s %10s ms  %9s bytes  %6sx cp  %s\n' "$form" "$ms" "$size" "$ratio" "$verdict"
done < <("$driver" convert "$work/library.rlb" "$work" "$runs")
exit $status
