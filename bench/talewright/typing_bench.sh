#!/usr/bin/env bash
# Times typing in Talewright's editor on a 10 MB script, offscreen: the
# milliseconds per typed key, from the key to the end of its paint, with the
# editor's length caption and caret labels refreshed. Goal: at most 16 ms per
# key (one frame at 60 Hz).
#
# Usage: bench/talewright/typing_bench.sh [runs]   (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${BUILD_DIR:-build}"
driver="$build_dir/bench/talewright_typing_bench"
runs="${1:-3}"
[ -x "$driver" ] || { echo "missing $driver: build first" >&2; exit 1; }

least=""
for _ in $(seq "$runs"); do
  ms=$(QT_QPA_PLATFORM=offscreen "$driver" 10 200 2>/dev/null)
  if [ -z "$least" ] || awk -v a="$ms" -v b="$least" 'BEGIN { exit !(a < b) }'; then least=$ms; fi
done
ratio=$(awk -v a="$least" 'BEGIN { printf "%.2f", a / 16 }')
verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 1 ? "ok" : "SLOW") }')
printf 'best of %s runs: %s ms per typed key in a 10 MB script, %sx the 16 ms goal  %s\n' "$runs" "$least" "$ratio" "$verdict"
[ "$verdict" = ok ]
