#!/usr/bin/env bash
# Installs the build in BUILD (default: build) into a temporary prefix and runs
# the compile road there: the installed test and stamphead on examples/1-1.txt,
# the installed Unweaver on the stamped script, and the installed batchrun
# (which finds test beside itself) on Unweaver's text. Outputs are checked
# against the example's golden files in examples/golden/ and the bytes below.
#
# Usage: .ci/check_install.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build_dir="${1:-build}"
golden="$repo/examples/golden"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" > /dev/null
toolkit="$prefix/lib/zadkit"

fail() { echo "install check: $*" >&2; exit 1; }

# The toolkit folder is installed whole, and nothing lands on PATH.
[ ! -e "$prefix/bin" ] || fail "$prefix/bin exists: $(ls "$prefix/bin")"
diff <(cd "$build_dir/bin" && find . -type f | sort) <(cd "$toolkit" && find . -type f | sort) \
  || fail "the installed toolkit folder differs from $build_dir/bin"

# Exact stdout bytes and exit code of one installed program run.
expect_run() {
  local expected=$1; shift
  local out status=0
  out=$("$@" | od -An -tx1 | tr -d ' \n') || status=$?
  [ "$status" -eq 0 ] || fail "$* exited with $status"
  [ "$out" = "$expected" ] || fail "$* printed $out, expected $expected"
}

work="$prefix/work"
mkdir -p "$work/gut"
cp examples/1-1.txt "$work/"
cd "$work"

# 编译全部完成!
expect_run b1e0d2ebc8abb2bfcdeab3c921 "$toolkit/test" 1-1.txt
# 完成设置！ LF; the description 启动脚本 goes into the header as GBK.
expect_run cdeab3c9c9e8d6c3a3a10a "$toolkit/stamphead" 1-1.gut gut/1-1.gut 1 1 启动脚本
cmp 1-1.gut "$golden/1-1.gut" || fail "compiled image differs from the golden one"
# Type 1, index 1, 启动脚本 in GBK filled to 22 bytes with 0, then the image.
header=0101c6f4b6afbdc5b1be0000000000000000000000000000
[ "$(head -c 24 gut/1-1.gut | od -An -tx1 | tr -d ' \n')" = "$header" ] || fail "stamped header differs"
cmp <(tail -c +25 gut/1-1.gut) "$golden/1-1.gut" || fail "stamped image differs from the golden one"

"$toolkit/Unweaver" -o unwoven.txt gut/1-1.gut > /dev/null || fail "Unweaver failed"
# Line 2 holds the time of the run.
cmp <(sed 2d unwoven.txt) <(sed 2d "$golden/1-1.decompiled.txt") || fail "Unweaver's text differs from the golden one"

# The interpreter looks a bare program name up in its own folder.
expect_run b1e0d2ebc8abb2bfcdeab3c921 "$toolkit/batchrun" /c "test unwoven.txt"
cmp unwoven.gut 1-1.gut || fail "Unweaver's text compiles to another image"
echo "install check: ok ($toolkit)"
