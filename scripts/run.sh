#!/usr/bin/env bash
# Installs what is missing, builds t506.exe and starts it under Wine in a
# demo folder (build-win/demo) beside a sample exchange file, as the host
# would start it.
#  - With a display: the tool opens for you. OK rewrites
#    build-win/demo/JWC_TEMP.TXT with the naming commands; Cancel leaves it.
#  - Without one: a virtual display, a short scripted demo (types names,
#    presses OK), the first lines of the rewritten exchange file and a
#    picture of the window (build-win/demo/screenshot.png).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

echo "== building t506.exe (MinGW-w64)"
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-win -j"$(nproc)" --target t506

demo=build-win/demo
rm -rf "$demo"
mkdir -p "$demo"
# The tool finds its files beside itself, as the host arranges it.
cp build-win/app/win32/t506.exe "$demo/"
cp tests/data/sample_JWC_TEMP.TXT "$demo/JWC_TEMP.TXT"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "== starting t506.exe in $demo (close it with OK or Cancel)"
  scripts/wine-run.sh  # prepares the Wine prefix the first time (about 15 s)
  (cd "$demo" && LC_ALL="${LC_ALL:-ja_JP.UTF-8}" ../../scripts/wine-run.sh ./t506.exe) || true
  echo "== first lines of $demo/JWC_TEMP.TXT"
  head -n 12 "$demo/JWC_TEMP.TXT"
else
  echo "== no display: a scripted demo on a virtual one"
  python3 tests/e2e/demo.py --folder "$demo" --screenshot "$demo/screenshot.png"
fi
