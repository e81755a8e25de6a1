#!/usr/bin/env bash
# Batchsmith's two benchmarks, in one run:
# - its batch file for 500 small scripts, run through batchrun, against a
#   plain loop that starts the same test and stamphead command lines
#   directly. Goal: within 1.2x (the interpreter adds next to nothing to the
#   programs it runs).
# - its pick of a whole folder of 2,500 and of 5,000 scripts, offscreen, from
#   the menu item to the list painted with every item. Goal: 5,000 in at most
#   300 ms, and twice the scripts in at most 2.5 times as long (linear).
#
# Usage: bench/batch/batch_bench.sh [runs]   (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${BUILD_DIR:-build}"
runs="${1:-3}"
for program in bench/batch_bench bench/pick_bench bin/batchrun bin/test bin/stamphead; do
  [ -x "$build_dir/$program" ] || { echo "missing $build_dir/$program: build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/batch" "$work/pick"
status=0
"$build_dir/bench/batch_bench" "$(cd "$build_dir/bin" && pwd)" "$work/batch" "$runs" || status=1
echo
XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen "$build_dir/bench/pick_bench" "$work/pick" "$runs" 2>/dev/null ||
  status=1
exit $status
