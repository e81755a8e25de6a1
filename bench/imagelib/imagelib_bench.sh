#!/usr/bin/env bash
# Times the three device image library conversions (9288/9288T, 9388/9688,
# 9188) of a library of 500 pictures of 160 x 160 (38 MB) against cp of the
# same .rlb file, in one run. Each conversion runs as a process of its own
# (the driver runs the Convert menu's command on the saved .rlb file and
# ends), and its writer puts the output on the disk (the file, then its
# folder) before it reports success; the reference is cp of the .rlb file
# followed by `sync` of the copy and its folder, so that both sides make a
# durable copy of what they write. The copy (38 MB) is larger than every
# output (4 MB for 9288 and 9188, 26 MB for 9388).
#
# Both sides run as whole processes in turns (bench/pairs.sh); the goal is a
# median pair ratio of 5x or less for each conversion.
#
# Usage: bench/imagelib/imagelib_bench.sh [runs]   (runs: pairs per conversion,
# default 11; BUILD_DIR, absolute or relative to the repository, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=$(cd "${BUILD_DIR:-build}" 2>/dev/null && pwd) || { echo "missing build folder ${BUILD_DIR:-build}: build first" >&2; exit 1; }
driver="$build_dir/bench/imagelib_bench"
runs="${1:-11}"
source bench/pairs.sh
[ -x "$driver" ] || { echo "missing $driver: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/temp" "$work/copies"
export TEMP="$work/temp"  # the 9188 intermediate goes here

"$driver" make "$work/library.rlb"
echo "library: $(stat -c %s "$work/library.rlb") bytes, 500 pictures of 160 x 160; $runs pairs of runs each"

copy_library() { cp "$work/library.rlb" "$work/copies/library.rlb" && sync "$work/copies/library.rlb" "$work/copies"; }
convert_9288() { "$driver" convert 9288 "$work/library.rlb" "$work/9288.lib"; }
convert_9388() { "$driver" convert 9388 "$work/library.rlb" "$work/9388.lib"; }
convert_9188() { "$driver" convert 9188 "$work/library.rlb" "$work/9188.lib"; }

status=0
for form in 9288 9388 9188; do
  compare "$runs" "convert_$form" "$form" copy_library "cp + sync" 5 || status=1
done
exit $status
