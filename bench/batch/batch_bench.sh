#!/usr/bin/env bash
# Batchsmith's two benchmarks, in one run:
# - its batch file for 500 small scripts, run through batchrun as a process,
#   against a plain loop that starts the same test and stamphead command
#   lines directly, in turns (bench/pairs.h). Goal: a median pair ratio of
#   the wall times of 1.2x or less (the interpreter adds next to nothing to
#   the programs it runs).
# - its pick of a whole folder of 2,500 and of 5,000 scripts, offscreen, from
#   the menu item to the list painted with every item, the two sizes in
#   turns. Goal: a median of 5,000 in at most 300 ms, and a median pair
#   ratio of 2.5x or less (linear: twice the scripts in twice the time).
#
# Usage: bench/batch/batch_bench.sh [runs]   (runs: pairs, default 11;
# BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${BUILD_DIR:-build}"
runs="${1:-11}"
for program in bench/batch_bench bench/pick_bench bin/batchrun bin/test bin/stamphead; do
  [ -x "$build_dir/$program" ] || { echo "missing $build_dir/$program: build first" >&2; exit 1; }
done

# Both sides of the batch bench run the same programs, which put the files
# they write on the disk before they end: on a disk, those waits are the same
# work on both sides and add nothing but noise, so the work folder lies in
# memory (/dev/shm) where the machine has one.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then work=$(mktemp -d -p /dev/shm); else work=$(mktemp -d); fi
trap 'rm -rf "$work"' EXIT
mkdir "$work/batch" "$work/pick"
status=0
"$build_dir/bench/batch_bench" "$(cd "$build_dir/bin" && pwd)" "$work/batch" "$runs" || status=1
echo
XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen "$build_dir/bench/pick_bench" "$work/pick" "$runs" 2>/dev/null ||
  status=1
exit $status
