#!/usr/bin/env bash
# The Windows build and its tests: t506.exe and the unit tests cross-compiled
# with MinGW-w64, the unit tests run under Wine twice (code page 932, then
# 1252), the examples built against the installed package, then the
# end-to-end tests of the window on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh

echo "== Windows build (MinGW-w64)"
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-win -j"$jobs"

# The Wine prefix is made once (about 15 s on a fresh machine).
scripts/wine-run.sh

start=$(date +%s)
for run in "ja_JP.UTF-8 932" "en_US.UTF-8 1252"; do
  read -r locale codepage <<<"$run"
  echo "== unit tests under Wine, code page $codepage ($locale)"
  # Wine takes the ANSI code page from the locale; the platform tests check
  # that the program sees the one expected.
  LC_ALL=$locale T506_EXPECT_ACP=$codepage \
    ctest --test-dir build-win --no-tests=error --output-on-failure -j"$jobs" -LE e2e
done
unit=$(date +%s)

echo "== the installed package: the examples built against it, run under Wine"
scripts/test-consumer.sh build-win
consumer=$(date +%s)

echo "== end-to-end tests under Wine and Xvfb"
ctest --test-dir build-win --no-tests=error --output-on-failure -L e2e
end=$(date +%s)

echo "Wine: unit tests $((unit - start)) s (two code pages), package and examples $((consumer - unit)) s," \
     "end-to-end tests $((end - consumer)) s"
