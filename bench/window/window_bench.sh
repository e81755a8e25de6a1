#!/usr/bin/env bash
# Times the window layer's gallery (every service in one window) against a
# bare QWidget, offscreen, to the end of the first paint, in one run: each
# window in a fresh program from its start ("cold", start-up and first font
# loads included), and a second copy in the same program ("warm").
# Goal: the gallery within 2x of the bare widget.
#
# Usage: bench/window/window_bench.sh [runs]   (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${BUILD_DIR:-build}"
driver="$build_dir/bench/window_bench"
runs="${1:-5}"
[ -x "$driver" ] || { echo "missing $driver: build first" >&2; exit 1; }

# best KIND WINDOW: the least of `runs` figures.
best() {
  local least=""
  for _ in $(seq "$runs"); do
    ms=$(QT_QPA_PLATFORM=offscreen "$driver" "$2" 2>/dev/null | awk -v k="$1" '$1 == k { print $2 }')
    if [ -z "$least" ] || awk -v a="$ms" -v b="$least" 'BEGIN { exit !(a < b) }'; then least=$ms; fi
  done
  echo "$least"
}

echo "best of $runs runs, milliseconds to the end of the first paint"
status=0
for kind in cold warm; do
  bare=$(best "$kind" bare)
  gallery=$(best "$kind" gallery)
  ratio=$(awk -v a="$gallery" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')
  verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 2 ? "ok" : "SLOW") }')
  [ "$verdict" = ok ] || status=1
  printf '%-5s bare %9s   gallery %9s   %6sx  %s\n' "$kind" "$bare" "$gallery" "$ratio" "$verdict"
done
exit $status
