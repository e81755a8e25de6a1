#!/usr/bin/env bash
# Times Batchsmith's batch file for 500 small scripts, run through batchrun,
# against a plain loop that starts the same test and stamphead command lines
# directly, in one run. Goal: within 1.2x (the interpreter adds next to
# nothing to the programs it runs).
#
# Usage: bench/batch/batch_bench.sh [runs]   (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${BUILD_DIR:-build}"
driver="$build_dir/bench/batch_bench"
runs="${1:-3}"
[ -x "$driver" ] || { echo "missing $driver: build first" >&2; exit 1; }
for program in batchrun test stamphead; do
  [ -x "$build_dir/bin/$program" ] || { echo "missing $build_dir/bin/$program: build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$driver" "$(cd "$build_dir/bin" && pwd)" "$work" "$runs"
