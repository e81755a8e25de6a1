#!/usr/bin/env bash
# Times typing in Talewright's editor on a 10 MB script, offscreen: the
# milliseconds per typed key, from the key to the end of its paint, with the
# editor's length caption and caret labels refreshed. There is no reference
# program; the goal is fixed: a median over the runs of at most 16 ms per key
# (one frame at 60 Hz).
#
# Usage: bench/talewright/typing_bench.sh [runs]   (runs default 5; BUILD_DIR
# defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${BUILD_DIR:-build}"
driver="$build_dir/bench/talewright_typing_bench"
runs="${1:-5}"
[ -x "$driver" ] || { echo "missing $driver: build first" >&2; exit 1; }

times=""
for _ in $(seq "$runs"); do
  times+="$(QT_QPA_PLATFORM=offscreen "$driver" 10 200 2>/dev/null)"$'\n'
done
sort -n <<< "$times" | awk -v runs="$runs" 'NF { ms[++n] = $1 } END {
  median = n % 2 ? ms[(n + 1) / 2] : (ms[n / 2] + ms[n / 2 + 1]) / 2
  over = n == 0 || median > 16
  printf "median of %d runs: %.3f ms per typed key in a 10 MB script, ratio %.2fx the 16 ms goal%s\n", n, median, median / 16, over ? "  OVER GOAL" : ""
  exit over
}'
