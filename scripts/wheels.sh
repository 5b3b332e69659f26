#!/usr/bin/env bash
# Makes the Python package's wheels into dist/: one for Linux with
# librazodira.so from the native build (build/) and one for Windows with
# razodira.dll from the MinGW-w64 build (build-win/), which needs no DLL but
# the system's. Only the C interface is built; nothing is downloaded.
#
#   scripts/wheels.sh          dist/razodira-<version>-py3-none-linux_x86_64.whl
#                              dist/razodira-<version>-py3-none-win_amd64.whl
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs" --target razodira_c
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-win -j"$jobs" --target razodira_c

python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" python/make_wheel.py --library build/capi/librazodira.so --platform linux_x86_64 --out dist
"$python" python/make_wheel.py --library build-win/capi/razodira.dll --platform win_amd64 --out dist
