#!/usr/bin/env bash
# Times Batchsmith's pick of a whole folder of 2,500 and of 5,000 scripts,
# offscreen, from the menu item to the list painted with every item. Goal:
# 5,000 in at most 300 ms, and twice the scripts in at most 2.5 times as long
# (linear).
#
# Usage: bench/batch/pick_bench.sh [runs]   (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${BUILD_DIR:-build}"
driver="$build_dir/bench/pick_bench"
runs="${1:-3}"
[ -x "$driver" ] || { echo "missing $driver: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen "$driver" "$work" "$runs"
