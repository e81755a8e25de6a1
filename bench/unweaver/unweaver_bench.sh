#!/usr/bin/env bash
# Times `Unweaver -s` on a stamped script of nearly 64 KB (the largest that
# the 16-bit image length allows) against cp of the same file, in one run.
# Unweaver's writer puts the text on the disk (the file, then its folder)
# before it reports success; the reference is cp followed by `sync` of the
# copy and its folder, so that both sides do the same work.
#
# Both sides run as whole processes in turns (bench/pairs.sh); the goal is a
# median pair ratio of 2x or less.
#
# Usage: bench/unweaver/unweaver_bench.sh [runs]   (runs: pairs, default 101;
# BUILD_DIR, absolute or relative to the repository, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=$(cd "${BUILD_DIR:-build}" 2>/dev/null && pwd) || { echo "missing build folder ${BUILD_DIR:-build}: build first" >&2; exit 1; }
bin="$build_dir/bin"
runs="${1:-101}"
source bench/pairs.sh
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
echo "stamped script: $size bytes; $runs pairs of runs"

mkdir "$work/copies"
run_unweaver() { "$bin/Unweaver" -s -o "$work/out.txt" "$work/big.gut"; }
copy_script() { cp "$work/big.gut" "$work/copies/big.gut" && sync "$work/copies/big.gut" "$work/copies"; }
status=0
compare "$runs" run_unweaver "Unweaver -s" copy_script "cp + sync" 2 || status=1
[ -s "$work/out.txt" ] || { echo "Unweaver wrote no text" >&2; exit 1; }
exit $status
