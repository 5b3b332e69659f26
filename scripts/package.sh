#!/usr/bin/env bash
# Builds the zip users download, build-win/t506-<version>-win64.zip: the
# folder t506/ with t506.exe, t506.bat, the Japanese read-me and the sample
# environment file (package/t506/). The version is the CMake project's.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-win -j"$(nproc)" --target t506_zip
echo "Package: $(ls -t build-win/t506-*-win64.zip | head -n 1)"
