#!/usr/bin/env bash
# Times Pixelkiln's four-grey preview of a 1,024 x 1,024 picture (decoding the
# entry's BMP file and turning it into four greys, as the dialog draws it)
# against decoding the same BMP file with QImage. Both are steps inside one
# running program, so both are timed inside one process, in turns, and the
# goal is a median pair ratio of 2x or less (bench/pairs.h).
#
# Usage: bench/imagelib/preview_bench.sh [runs]   (runs: pairs, default 21;
# BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${BUILD_DIR:-build}"
driver="$build_dir/bench/imagelib_bench"
runs="${1:-21}"
source bench/pairs.sh
[ -x "$driver" ] || { echo "missing $driver: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measured=$(QT_QPA_PLATFORM=offscreen "$driver" preview "$work" "$runs")
read -r preview qimage ratio <<< "$measured"
echo "1,024 x 1,024 picture, 24 bits a pixel; $runs pairs of runs"
verdict preview "$preview" QImage "$qimage" "$ratio" 2
