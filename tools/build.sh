#!/usr/bin/env bash
# Configures and builds the toolkit into BUILD_DIR (default: build); the
# programs land in BUILD_DIR/bin, the toolkit folder. Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
# ZADKIT_WERROR=ON in the environment (as CI sets it) makes warnings errors.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  ${ZADKIT_WERROR:+-DZADKIT_WERROR="$ZADKIT_WERROR"} "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
