#!/usr/bin/env bash
# Runs a Windows program under Wine: the emulator CTest uses for the Windows
# build, and what the run and test scripts start t506.exe with.
# A project-local prefix (T506_WINEPREFIX, else build-win/wineprefix) keeps
# the user's own Wine setup out of it; it is
# created once (wineboot -i) and reused. Mono and Gecko are never offered.
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${T506_WINEPREFIX:-$root/build-win/wineprefix}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
# The 64-bit loader only: these machines run no 32-bit programs.
export WINEARCH=win64

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Several test programs may start at once: one of them prepares the prefix.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    # Fonts for the Japanese captions (the file is UTF-8; regedit reads UTF-16).
    iconv -f UTF-8 -t UTF-16 "$root/scripts/wine-setup.reg" >"$WINEPREFIX/drive_c/t506-setup.reg"
    wine regedit /S 'C:\t506-setup.reg' >/dev/null 2>&1 || true
    wineserver -w
  fi
  flock -u 9
fi

if [ "$#" -eq 0 ]; then
  exit 0
fi

wine "$@"
exit $?
