#!/usr/bin/env bash
# Installs what is missing, builds everything, then runs the compile road on a
# sample: test compiles examples/1-1.txt, stamphead stamps it, and the results
# are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
bin="$PWD/build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/1-1.txt "$work/"
cd "$work"
mkdir gut
show() { iconv -f GBK -t UTF-8 "$@" 2>/dev/null || cat "$@"; }
echo "== test 1-1.txt"
"$bin/test" 1-1.txt | show; echo " (exit ${PIPESTATUS[0]})"
echo "== stamphead 1-1.gut gut/1-1.gut 1 1 启动脚本"
"$bin/stamphead" 1-1.gut gut/1-1.gut 1 1 启动脚本 | show; echo "(exit ${PIPESTATUS[0]})"
echo "== listing 1-1.lst"
show 1-1.lst | tr -d '\r'
echo "== hex dump 1-1.hex"
tr -d '\r' < 1-1.hex; echo
echo "== sizes"
wc -c 1-1.txt 1-1.bin 1-1.lst 1-1.hex 1-1.gut gut/1-1.gut
echo "== gut/1-1.gut"
od -A d -t x1 gut/1-1.gut | head -20
