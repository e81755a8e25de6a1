#!/usr/bin/env bash
# Times each window program from its start to the end of its main window's
# first paint against a minimal main window with one label started the same
# way, offscreen, alternating in one run (process start, libraries, fonts and
# the window included). Goal: every program within 1.3x of the minimal window.
#
# Usage: bench/window/window_bench.sh [runs]   (runs default 10; BUILD_DIR,
# absolute or relative to the repository, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=$(cd "${BUILD_DIR:-build}" 2>/dev/null && pwd) || { echo "missing build folder ${BUILD_DIR:-build}: build first" >&2; exit 1; }
bench="$build_dir/bench"
runs="${1:-10}"
goal=1.3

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
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen
cd "$work"

# start_ms DRIVER: milliseconds from running the driver to the end of its
# first paint (it prints the wall clock then, in ns).
start_ms() {
  local start shown
  start=${EPOCHREALTIME/./}
  shown=$("$bench/$1" 2>/dev/null)
  awk -v shown="$shown" -v start="$start" 'BEGIN { printf "%.1f", (shown / 1e3 - start) / 1e3 }'
}

# The least of two figures.
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b ? a : b) }'; }

declare -A best
for _ in $(seq "$runs"); do
  for entry in minimal:minimal_window_start "${programs[@]}"; do
    best[${entry%%:*}]=$(least "$(start_ms "${entry#*:}")" "${best[${entry%%:*}]:-}")
  done
done

echo "best of $runs runs, milliseconds from the start to the end of the first paint (offscreen)"
printf '%-11s %8s\n' "QMainWindow" "${best[minimal]}"
status=0
for entry in "${programs[@]}"; do
  program=${entry%%:*}
  ratio=$(awk -v a="${best[$program]}" -v b="${best[minimal]}" 'BEGIN { printf "%.2f", a / b }')
  verdict=$(awk -v r="$ratio" -v goal="$goal" 'BEGIN { print (r <= goal ? "ok" : "SLOW") }')
  [ "$verdict" = ok ] || status=1
  printf '%-11s %8s   %5sx QMainWindow  %s\n' "$program" "${best[$program]}" "$ratio" "$verdict"
done
exit $status
