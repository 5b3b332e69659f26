#!/usr/bin/env bash
# The consumer test of the RazOdira package, as CMake libraries check theirs:
# installs the library of a finished build into a temporary prefix, checks
# that only the library went there, builds examples/ against the installed
# package in a folder outside the source tree (with the build's toolchain)
# and runs the examples' end-to-end tests (under Wine for the Windows build).
#
#   scripts/test-consumer.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/test-consumer.sh BUILD_DIR}
jobs=$(nproc)

work=$(mktemp -d "${TMPDIR:-/tmp}/razodira-consumer.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

# The public headers, the static libraries, the package files and the
# licence; nothing else.
unexpected=$(cd "$prefix" && find . -type f | sed 's|^\./||' |
  grep -Ev '^include/RazOdira/(exchange|util|platform)/[A-Za-z]+\.h$|^lib/librazodira(_util|_platform)?\.a$|^lib/cmake/RazOdira/RazOdira[A-Za-z-]*\.cmake$|^share/doc/RazOdira/LICENSE$' || true)
if [ -n "$unexpected" ]; then
  echo "cmake --install put more than the library into the prefix:" >&2
  echo "$unexpected" >&2
  exit 1
fi
if ! cmp -s LICENSE "$prefix/share/doc/RazOdira/LICENSE"; then
  echo "cmake --install did not put the licence into the prefix (share/doc/RazOdira/LICENSE)" >&2
  exit 1
fi

# Programs built on the library compile its headers in their own source code
# page (Shift-JIS is common): the headers hold ASCII only.
not_ascii=$(grep -rlP '[^\x00-\x7F]' "$prefix/include" || true)
if [ -n "$not_ascii" ]; then
  echo "installed headers hold text that is not ASCII:" >&2
  echo "$not_ascii" >&2
  exit 1
fi

toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
case $toolchain in
  "" | /*) ;;
  # As CMake reads a relative one: from the build folder, else from the source folder (here).
  *) if [ -f "$build/$toolchain" ]; then toolchain=$(realpath "$build/$toolchain"); else toolchain=$(realpath "$toolchain"); fi ;;
esac
if [ -n "$toolchain" ]; then
  # A cross toolchain confines package searches to its own root: name the
  # package folder itself.
  find_package_args=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DRazOdira_DIR="$prefix/lib/cmake/RazOdira")
  scripts/wine-run.sh  # the Wine prefix, made once
else
  find_package_args=(-DCMAKE_PREFIX_PATH="$prefix")
fi
cmake -S examples -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${find_package_args[@]}" >/dev/null
cmake --build "$work/build" -j"$jobs"
ctest --test-dir "$work/build" --no-tests=error --output-on-failure -j"$jobs"
