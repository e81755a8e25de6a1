#!/usr/bin/env bash
# Times each window program from its start to the end of its main window's
# first paint against a minimal main window with one label started the same
# way, offscreen (process start, libraries, fonts and the window included).
# Each program and the minimal window start as whole processes in turns
# (bench/pairs.sh); the goal is a median pair ratio of 1.3x or less for every
# program.
#
# Usage: bench/window/window_bench.sh [runs]   (runs: pairs per program,
# default 21; BUILD_DIR, absolute or relative to the repository, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=$(cd "${BUILD_DIR:-build}" 2>/dev/null && pwd) || { echo "missing build folder ${BUILD_DIR:-build}: build first" >&2; exit 1; }
bench="$build_dir/bench"
runs="${1:-21}"
goal=1.3
source bench/pairs.sh

# Program and the driver that starts it as its main() does; Talewright's is
# the one of its own benchmark (bench/talewright).
programs=(LIB:lib_start Gamsplit:gamsplit_start Nubbin:nubbin_start Titlesmith:titlesmith_start
          Pixelkiln:pixelkiln_start Batchsmith:batchsmith_start Talewright:talewright_start_bench)
for driver in minimal_window_start "${programs[@]#*:}"; do
  [ -x "$bench/$driver" ] || { echo "missing $bench/$driver: build first" >&2; exit 1; }
done

# The programs run in a folder of their own, with per-user folders there too.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data"
cd "$work"

echo "$runs pairs of starts per program, milliseconds from the start to the end of the first paint (offscreen)"
status=0
for entry in "${programs[@]}"; do
  measured=$(paint_pairs "$runs" "$bench/${entry#*:}" "$bench/minimal_window_start") || { status=1; continue; }
  read -r program minimal ratio <<< "$measured"
  verdict "${entry%%:*}" "$program" QMainWindow "$minimal" "$ratio" "$goal" || status=1
done
exit $status
