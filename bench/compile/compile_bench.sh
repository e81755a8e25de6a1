#!/usr/bin/env bash
# Times test and stamphead against cp of the files they write, in one run.
#
# test compiles the largest script that still fits one compiled image (65,535
# bytes) and writes its four outputs (.bin, .lst, .hex, .gut); the reference
# copies those same four files into another folder. stamphead stamps that
# image; the reference copies the image. The toolkit's writer puts every
# output on the disk before it reports success (the file, then its folder),
# which cp alone does not: each reference is cp followed by `sync` of the
# copies and their folder, so that both sides do the same work.
#
# Both sides run as whole processes in turns (bench/pairs.sh); the goal is a
# median pair ratio of 2x or less for each tool: both are started once per
# script by batch files and should cost little more than copying their files.
#
# Usage: bench/compile/compile_bench.sh [runs]   (runs: pairs of starts,
# default 101; BUILD_DIR, absolute or relative to the repository, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=$(cd "${BUILD_DIR:-build}" 2>/dev/null && pwd) || { echo "missing build folder ${BUILD_DIR:-build}: build first" >&2; exit 1; }
bin="$build_dir/bin"
runs=${1:-101}
source bench/pairs.sh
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

mkdir copies out
run_test() { "$bin/test" big.txt; }
copy_test_outputs() {
  cp big.bin big.lst big.hex big.gut copies/ && sync copies/big.bin copies/big.lst copies/big.hex copies/big.gut copies
}
run_stamphead() { "$bin/stamphead" big.gut out/big.gut 1 1 bench; }
copy_image() { cp big.gut copies/stamped.gut && sync copies/stamped.gut copies; }

echo "$runs pairs of runs each, median of the per-pair ratios"
status=0
compare "$runs" run_test test copy_test_outputs "cp + sync" 2 || status=1
compare "$runs" run_stamphead stamphead copy_image "cp + sync" 2 || status=1
exit $status
