#!/usr/bin/env bash
# Builds everything and runs every test: the native build, the library and
# its tests built with clang, the sanitizer build, the Windows build under
# Wine (unit and end-to-end tests), the installed package with the examples
# and the tutorial built against it (GCC, clang and MinGW-w64), the Python
# package's wheels installed and tested, and a short run of each fuzz
# target. Every build fails on a compiler warning.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh

echo "== native build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --no-tests=error --output-on-failure -j"$jobs"

echo "== the installed package: the examples built against it and run"
scripts/test-consumer.sh build

echo "== the library and its tests built with clang, every warning an error (what other compilers refuse)"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DT506_BENCH=OFF \
  -DT506_TOOLS=OFF >/dev/null
cmake --build build-clang -j"$jobs" --target platform_tests util_tests exchange_tests print_arguments capi_test
ctest --test-dir build-clang --output-on-failure -j"$jobs" -R '^((platform|util|exchange)_tests|capi_.*)$'
echo "== the package built with clang: the examples and the tutorial built against it with clang, and run"
scripts/test-consumer.sh build-clang

echo "== sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer) and tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DT506_SANITIZE=ON -DT506_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --no-tests=error --output-on-failure -j"$jobs"

if [ -x scripts/test-windows.sh ]; then
  echo "== Windows build and tests under Wine"
  scripts/test-windows.sh
fi

echo "== the Python package: its wheels, the Linux one installed into a fresh virtual environment and tested"
windows_build=""
[ -f build-win/capi/razodira.dll ] && windows_build=build-win
scripts/test-python.sh build $windows_build

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzz targets"
  scripts/fuzz.sh
fi

echo "All tests passed."
