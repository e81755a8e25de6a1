#!/usr/bin/env bash
# Regenerates the golden outputs of every script in examples/ into
# examples/golden/: what `test` writes (.bin, .lst, .hex, .gut), the stamped
# script from `stamphead X.gut X.stamped.gut 1 2 example`, and Unweaver's text
# of it (.decompiled.txt, its date line fixed). Then the device image
# libraries of every BMP file in imagelib/golden/ (.9188.lib, .9288.lib,
# .9388.lib, and .message for a conversion that did not succeed), through the
# golden test's own walk. Review the changes it lists before committing them:
# the tests examples_golden_test and ImageGoldens check every byte.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
build_dir=$(cd "${BUILD_DIR:-build}" && pwd)
bin="$build_dir/bin"
golden="$PWD/examples/golden"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$golden"
for script in examples/*.txt; do
  base=$(basename "$script" .txt)
  cp "$script" "$work/"
  (
    cd "$work"
    "$bin/test" "$base.txt" >/dev/null
    "$bin/stamphead" "$base.gut" "$base.stamped.gut" 1 2 example >/dev/null
    "$bin/Unweaver" -s -o "$base.decompiled.txt" "$base.stamped.gut" >/dev/null
  )
  for ext in bin lst hex gut stamped.gut; do cp "$work/$base.$ext" "$golden/"; done
  # The date line changes with every run: fixed here, skipped by the test.
  sed '2s/^\(@ Datetime:\t\).*\r$/\1Thu Jan  1 00:00:00 1970\r/' "$work/$base.decompiled.txt" >"$golden/$base.decompiled.txt"
done
ZADKIT_REGEN_GOLDENS=1 "$build_dir/imagelib/pixelkiln/pixelkiln_model_test" \
  --gtest_filter='ImageGoldens.EveryPictureInEveryDeviceForm' >/dev/null
git status --short -- examples/golden imagelib/golden
git diff --stat -- examples/golden imagelib/golden
