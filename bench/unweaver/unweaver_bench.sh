#!/usr/bin/env bash
# Times `Unweaver -s` on a stamped script of nearly 64 KB (the largest that
# the 16-bit image length allows) against `cp` of the same file, in one run.
# Goal: Unweaver within 2x of cp.
#
# Usage: bench/unweaver/unweaver_bench.sh [runs]   (runs default 500; BUILD_DIR,
# absolute or relative to the repository, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=$(cd "${BUILD_DIR:-build}" 2>/dev/null && pwd) || { echo "missing build folder ${BUILD_DIR:-build}: build first" >&2; exit 1; }
bin="$build_dir/bin"
runs="${1:-500}"
for program in test stamphead Unweaver; do
  [ -x "$bin/$program" ] || { echo "missing $bin/$program: build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 260 blocks of 251 code bytes: a text, numbers, a label reference, a goods
# list; labels in the first 140 blocks (the compiler keeps at most 150).
text=$(printf 'x%.0s' $(seq 200))
{
  echo "GUTEVENT 1 l0"
  echo "GUTEVENT 2 l1"
  for i in $(seq 0 259); do
    [ "$i" -lt 140 ] && echo "l$i:"
    echo "SAY 1 \"$text\""
    echo "SET 12 -1"
    echo "IF 3 l$((i % 140))"
    echo "INITFIGHT 1 2 3 4 5 6 7 8 9 10 11"
    echo "BUY \"1001 2005 3001\""
    echo "GAINMONEY -5"
    echo "CALLBACK"
  done
} | sed 's/$/\r/' > "$work/1-1.txt"

(cd "$work" && "$bin/test" 1-1.txt > /dev/null && "$bin/stamphead" 1-1.gut big.gut 1 1 bench > /dev/null)
size=$(stat -c %s "$work/big.gut")
echo "stamped script: $size bytes; $runs runs each"

time_runs() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" > /dev/null; done
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}

unweaver_us=$(time_runs "$bin/Unweaver" -s -o "$work/out.txt" "$work/big.gut")
cp_us=$(time_runs cp "$work/big.gut" "$work/copy.gut")
[ -s "$work/out.txt" ] || { echo "Unweaver wrote no text" >&2; exit 1; }

echo "Unweaver -s: $((unweaver_us / runs)) us per run"
echo "cp:          $((cp_us / runs)) us per run"
awk -v u="$unweaver_us" -v c="$cp_us" 'BEGIN {
  ratio = u / c
  printf "ratio Unweaver/cp: %.2f (goal: 2.00 or less) %s\n", ratio, (ratio <= 2 ? "ok" : "OVER GOAL")
  exit (ratio <= 2 ? 0 : 1)
}'
