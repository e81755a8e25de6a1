#!/usr/bin/env bash
# Builds the toolkit into BUILD_DIR (default: build) and runs every benchmark
# script under bench/ on it, then prints the ratios against cp together. A
# benchmark that fails or misses its goal is marked in the summary, and the
# script then exits 1.
#
# Usage: tools/bench.sh   (BUILD_DIR and BUILD_TYPE as for tools/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
export BUILD_DIR="${BUILD_DIR:-build}"

summary="" status=0
for script in bench/*/*_bench.sh; do
  echo "== $script"
  result=0
  output=$("$script" 2>&1) || result=$?
  echo "$output"
  summary+="$script$([ $result -eq 0 ] || echo " (exit $result: failed or over its goal)")"$'\n'
  summary+="$(grep -Ei 'ratio|[0-9]x( |$)' <<< "$output" | sed 's/^/  /')"$'\n'
  [ $result -eq 0 ] || status=1
done
echo "== ratios against cp"
printf '%s' "$summary"
exit $status
