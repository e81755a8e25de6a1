#!/usr/bin/env bash
# Times Pixelkiln's four-grey preview of a 1,024 x 1,024 picture (decoding the
# entry's BMP file and turning it into four greys, as the dialog draws it)
# against decoding the same BMP file with QImage, in one run. Goal: within 2x.
#
# Usage: bench/imagelib/preview_bench.sh [runs]   (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${BUILD_DIR:-build}"
driver="$build_dir/bench/imagelib_bench"
runs="${1:-20}"
[ -x "$driver" ] || { echo "missing $driver: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

output=$(QT_QPA_PLATFORM=offscreen "$driver" preview "$work" "$runs")
qimage=$(awk '$1 == "qimage" { print $2 }' <<<"$output")
preview=$(awk '$1 == "preview" { print $2 }' <<<"$output")
ratio=$(awk -v a="$preview" -v b="$qimage" 'BEGIN { printf "%.2f", a / b }')
verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 2 ? "ok" : "SLOW") }')
echo "1,024 x 1,024 picture, 24 bits a pixel; best of $runs runs"
printf '%-8s %10s ms\n' QImage "$qimage"
printf '%-8s %10s ms  %6sx QImage  %s\n' preview "$preview" "$ratio" "$verdict"
[ "$verdict" = ok ]
