#!/usr/bin/env bash
# Builds the toolkit in BUILD_DIR (default: build) and runs every benchmark
# script under bench/ on it, then prints their ratios together. A benchmark
# that misses its goal (or fails) is marked MISSED in the summary, and the
# script then exits 1.
#
# A build folder that is configured already is built as it was configured
# (its build type stays); a new one is configured by tools/build.sh
# (BUILD_TYPE, default RelWithDebInfo).
#
# Usage: tools/bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR="${BUILD_DIR:-build}"
if [ -f "$BUILD_DIR/CMakeCache.txt" ]; then
  echo "== building $BUILD_DIR ($(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD_DIR/CMakeCache.txt") build, as configured)"
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
else
  tools/build.sh
fi

summary="" status=0
for script in bench/*/*_bench.sh; do
  echo "== $script"
  result=0
  output=$("$script" 2>&1) || result=$?
  echo "$output"
  if [ $result -eq 0 ]; then
    summary+="$script"$'\n'
  else
    summary+="$script  MISSED (exit $result: over its goal, or failed)"$'\n'
    status=1
  fi
  summary+="$(grep -Ei 'ratio|[0-9]x( |$)' <<< "$output" | sed 's/^/  /')"$'\n'
done
echo "== summary"
printf '%s' "$summary"
exit $status
