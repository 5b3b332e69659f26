#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine, skipping
# what is already there.
set -euo pipefail

# e2fsprogs gives chattr, with which the tests of writing in place make
# folders that refuse new files (they fail without it); librsvg2-bin gives
# rsvg-convert, which the inspector's render --png runs. python3-venv and
# python3-pytest: the Python package's wheel is installed into a fresh
# virtual environment and tested there.
packages=(
  cmake ninja-build g++ python3 python3-venv python3-pytest e2fsprogs
  googletest libgtest-dev nlohmann-json3-dev
  clang-14 libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine64 wine xvfb xdotool x11-utils imagemagick fonts-ipafont-gothic locales
  librsvg2-bin
)

# The Rust example of docs/c-api.md is built with rustc alone (no crate):
# Debian's, unless a Rust toolchain is there already.
command -v rustc >/dev/null || packages+=(rustc)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Wine names files on Linux in the locale's character set: the locales the
# Windows tests run in must exist, or a Japanese file name cannot be created
# (ja_JP for code page 932, en_US for 1252, de_DE for the run with a decimal
# comma; Wine takes the region itself from the locale's name).
missing_locales=()
for l in ja_JP en_US de_DE; do
  locale -a 2>/dev/null | grep -qi "^$l\.utf-\?8$" || missing_locales+=("$l")
done
if ((${#missing_locales[@]})); then
  echo "Generating locales: ${missing_locales[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  for l in "${missing_locales[@]}"; do
    $SUDO sed -i "s/^# *\($l.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$l.UTF-8 UTF-8" /etc/locale.gen || echo "$l.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  done
  $SUDO locale-gen >/dev/null
fi
