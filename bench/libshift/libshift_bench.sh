#!/usr/bin/env bash
# Times Libshift on a large paged game library (2,725 entries, half of them
# images) against cp of the same library, in one run. Libshift reads the
# typed name, converts and writes Ogame.lib, and its writer puts the output on
# the disk (the file, then its folder) before it reports success; the
# reference is cp of game.lib followed by `sync` of the copy and its folder,
# so that both sides do the same work.
#
# Both sides run as whole processes in turns (bench/pairs.sh); the goal is a
# median pair ratio of 3x or less.
#
# Usage: bench/libshift/libshift_bench.sh [runs]   (runs: pairs, default 31;
# BUILD_DIR, absolute or relative to the repository, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=$(cd "${BUILD_DIR:-build}" 2>/dev/null && pwd) || { echo "missing build folder ${BUILD_DIR:-build}: build first" >&2; exit 1; }
generator="$build_dir/bench/libshift_bench_library"
libshift="$build_dir/bin/Libshift"
runs="${1:-31}"
source bench/pairs.sh
for program in "$generator" "$libshift"; do
  [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" "$work/game.lib"
cd "$work"
mkdir copies

run_libshift() { echo game.lib | "$libshift"; }
copy_library() { cp game.lib copies/game.lib && sync copies/game.lib copies; }

echo "library: $(stat -c %s game.lib) bytes, 2725 entries; $runs pairs of runs"
compare "$runs" run_libshift Libshift copy_library "cp + sync" 3
