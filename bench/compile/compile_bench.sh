#!/usr/bin/env bash
# Times test and stamphead against cp, side by side in one run.
#
# test compiles the largest script that still fits one compiled image (65,535
# bytes); cp copies the same script. stamphead stamps that image; cp copies
# the same image. Both tools are started once per script by batch files, so
# each should stay within 2x of cp: dominated by the process start.
#
# Usage: bench/compile/compile_bench.sh [runs]   (runs: starts of each program,
# default 300; BUILD_DIR, absolute or relative to the repository, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=$(cd "${BUILD_DIR:-build}" 2>/dev/null && pwd) || { echo "missing build folder ${BUILD_DIR:-build}: build first" >&2; exit 1; }
bin="$build_dir/bin"
runs=${1:-300}
for program in test stamphead; do
  [ -x "$bin/$program" ] || { echo "missing $bin/$program: build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# GBK bytes of a Chinese phrase (山洞里出现了妖怪。), 18 bytes.
phrase=$'\xc9\xbd\xb6\xb4\xc0\xef\xb3\xf6\xcf\xd6\xc1\xcb\xd1\xfd\xb9\xd6\xa1\xa3'
text=""
for _ in $(seq 33); do text+="$phrase"; done
text+="abcdef"  # 600 bytes

# 100 events and 100 labelled blocks of 623 code bytes each, then one message
# that fills the image to exactly 65,535 bytes: 3 + 2 * 100 + 62,300 + 3,032.
{
  printf '@ The largest script that fits one image\r\n'
  for i in $(seq 100); do printf 'GUTEVENT %d e%d\r\n' "$i" "$i"; done
  for i in $(seq 100); do
    next=$(( i % 100 + 1 ))
    printf 'e%d:\r\n\tFACETOFACE 0 %d\r\n\tSAY 2 "%s"\r\n\tIF 1 e%d\r\n\tBUY "1001 2005 3010"\r\n\tCALLBACK\r\n' \
      "$i" "$i" "$text" "$next"
  done
  printf 'MESSAGE "%s"\r\n' "$(head -c 3030 /dev/zero | tr '\0' 'm')"
} > big.txt

"$bin/test" big.txt > test.out || { echo "test failed on the bench script" >&2; exit 1; }
image_size=$(stat -c %s big.gut)
echo "script: $(stat -c %s big.txt) bytes; compiled image: $image_size bytes"
[ "$image_size" -eq 65535 ] || { echo "the bench script should fill one image exactly" >&2; exit 1; }

# Runs two commands alternately $runs times (so that both see the same load)
# and prints the average microseconds of each run: "tool cp".
time_pair() {
  local tool=() copy=() seen=0 total_tool=0 total_copy=0 start middle end
  for word in "$@"; do
    if [ "$word" = "--" ]; then seen=1; elif [ $seen = 0 ]; then tool+=("$word"); else copy+=("$word"); fi
  done
  for _ in $(seq "$runs"); do
    start=${EPOCHREALTIME/./}
    "${tool[@]}" > /dev/null
    middle=${EPOCHREALTIME/./}
    "${copy[@]}" > /dev/null
    end=${EPOCHREALTIME/./}
    total_tool=$(( total_tool + middle - start ))
    total_copy=$(( total_copy + end - middle ))
  done
  echo "$(( total_tool / runs )) $(( total_copy / runs ))"
}

# report NAME TOOL_US CP_US: prints the line; fails when the tool is over 2x.
report() {
  awk -v name="$1" -v t="$2" -v c="$3" 'BEGIN {
    printf "%-10s %8.3f ms   cp %8.3f ms   ratio %.2f%s\n", name, t / 1e3, c / 1e3, t / c, (t / c <= 2 ? "" : "  (over 2x)")
    exit (t / c <= 2 ? 0 : 1)
  }'
}

echo "$runs runs each, alternating with cp"
status=0
report test $(time_pair "$bin/test" big.txt -- cp big.txt copy.txt) || status=1
mkdir out
report stamphead $(time_pair "$bin/stamphead" big.gut out/big.gut 1 1 bench -- cp big.gut out/copy.gut) || status=1
exit $status
