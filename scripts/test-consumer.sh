#!/usr/bin/env bash
# The consumer test of the RazOdira package, as CMake libraries check theirs:
# installs the library of a finished build into a temporary prefix, checks
# that only the library went there, and in folders outside the source tree,
# with the build's compiler (or, for the Windows build, the toolchain file
# installed with the package) and every warning an error:
#   - builds examples/ and the tutorial of docs/library.md ("Your first
#     transform", its files copied from the page into an empty folder as a
#     reader copies them) against the installed package, using only the
#     package's <razodira/...> names, and runs their end-to-end tests (under
#     Wine for the Windows build); the reference's per-layer counter too, in
#     a program around it;
#   - builds a program written for 1.0, which includes "exchange/RazOdira.h";
#   - builds a C program (C99) against the installed C interface
#     (<razodira/razodira_c.h> and the shared library) and runs it; with the
#     native GCC build also the Rust example of docs/c-api.md (rustc alone,
#     no crate), which must write what the C++ tutorial's transform writes
#     (less the note it builds).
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

# The public headers, the static libraries, the package files (with the
# toolchain file of a cross build), the C interface (its header and shared
# library: razodira.dll with its import library from MinGW-w64) and a
# licence; nothing else.
unexpected=$(cd "$prefix" && find . -type f | sed 's|^\./||' |
  grep -Ev '^include/razodira/(RazOdira|razodira_c)\.h$|^include/razodira/(exchange|util|platform)/[A-Za-z]+\.h$|^lib/librazodira(_util|_platform)?\.a$|^lib/librazodira\.(so|dll\.a)$|^bin/razodira\.dll$|^lib/cmake/RazOdira/(RazOdira[A-Za-z-]*|mingw-w64)\.cmake$|(^|/)LICENSE[^/]*$' || true)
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

# --- How a consumer of this build configures ------------------------------------
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
toolchain=$(cache_value CMAKE_TOOLCHAIN_FILE)
installed_toolchain=$prefix/lib/cmake/RazOdira/mingw-w64.cmake
if [ -n "$toolchain" ]; then
  if [ ! -f "$installed_toolchain" ]; then
    echo "the cross build installed no toolchain file for its consumers" >&2
    exit 1
  fi
  # The toolchain file of the package finds the package by itself; the tests
  # run under Wine (the Wine prefix is made once).
  consumer=(-DCMAKE_TOOLCHAIN_FILE="$installed_toolchain" -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/wine-run.sh")
  scripts/wine-run.sh
else
  consumer=(-DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$(cache_value CMAKE_CXX_COMPILER)")
fi
consumer+=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Wpedantic -Werror")

# Copies the files of a page as a reader copies them: every code block after a
# line "File `NAME`" becomes the file NAME in FOLDER.
#   files_of_page PAGE FOLDER
files_of_page() {
  mkdir "$2"
  awk -v dir="$2" '
    /^File `[^`]+`/ { match($0, /`[^`]+`/); name = substr($0, RSTART + 1, RLENGTH - 2); next }
    /^```/ {
      if (file != "") { close(file); file = "" }
      else if (name != "") { file = dir "/" name; printf "" > file; name = "" }
      next
    }
    file != "" { print > file }
  ' "$1"
}

# --- The tutorial, copied from the page ---------------------------------------------
# The .bat is then saved as the page says: code page 932, CR LF.
tutorial=$work/tutorial
files_of_page docs/library.md "$tutorial"
for name in CMakeLists.txt retext.cpp retext.bat; do
  if [ ! -s "$tutorial/$name" ]; then
    echo "docs/library.md: the tutorial has no file $name" >&2
    exit 1
  fi
done
iconv -f UTF-8 -t CP932 "$tutorial/retext.bat" | sed 's/$/\r/' >"$tutorial/retext.bat.cp932"
mv "$tutorial/retext.bat.cp932" "$tutorial/retext.bat"

# --- The per-layer counter of the reference, copied from the page into a
# program around it: under ten lines, and it builds and counts --------------------
counter_lines=$(awk '/^The elements per layer/ { found = 1; next }
  found && /^```cpp/ { inside = 1; next }
  inside && /^```/ { exit }
  inside' docs/library.md)
if [ -z "$counter_lines" ] || [ "$(printf '%s\n' "$counter_lines" | wc -l)" -ge 10 ]; then
  echo "docs/library.md: the per-layer counter is missing or not under ten lines" >&2
  exit 1
fi
counter=$work/perlayer.cpp
{
  printf '#include <map>\n#include <string>\n\n#include <razodira/RazOdira.h>\n#include <razodira/util/MyFunc.h>\n\n'
  printf 'int main() {\n    TJGdata jg;\n    if (!jg.OpenTempFile(razodira::ExchangeFile())) return 1;\n'
  printf '%s\n' "$counter_lines" | sed 's/^/    /'
  printf '    return 0;\n}\n'
} >"$counter"

# --- The examples and the tutorial: only the package's own names (the
# <razodira/...> headers, the helpers as razodira::IntStr ...) ----------------------
cmake -S examples -B "$work/build" "${consumer[@]}" -DRAZODIRA_TUTORIAL_DIR="$tutorial" \
  -DRAZODIRA_PER_LAYER_COUNTER="$counter" \
  -DRazOdira_1_0_INCLUDE_NAMES=OFF -DRazOdira_1_0_GLOBAL_NAMES=OFF >/dev/null
cmake --build "$work/build" -j"$jobs"
ctest --test-dir "$work/build" --no-tests=error --output-on-failure -j"$jobs"

# --- A program written for 1.0 keeps building ------------------------------------------
old=$work/written-for-1.0
mkdir "$old"
cat >"$old/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(written_for_1_0 LANGUAGES CXX)
find_package(RazOdira 1.0 REQUIRED)
add_executable(old old.cpp)
target_link_libraries(old PRIVATE RazOdira::razodira)
EOF
cat >"$old/old.cpp" <<'EOF'
#include "exchange/RazOdira.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

int main() {
    TJGdata jg;
    jg.S_Init();
    jg.S_Comment(IntStr(jg.EntN));
    return platform::ExecutablePath().empty() ? 1 : 0;
}
EOF
cmake -S "$old" -B "$old/build" "${consumer[@]}" >/dev/null
cmake --build "$old/build" -j"$jobs" >/dev/null
version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$prefix/lib/cmake/RazOdira/RazOdiraConfigVersion.cmake")
echo "a program written for 1.0 (\"exchange/RazOdira.h\") builds against RazOdira $version"

# --- A C program on the installed C interface -------------------------------------------
c_program=$work/c-program
mkdir "$c_program"
cat >"$c_program/count.c" <<'EOF'
#include <stdio.h>

#include <razodira/razodira_c.h>

int main(int argc, char** argv) {
    razodira_doc* doc = argc == 2 ? razodira_load(argv[1]) : NULL;
    if (doc == NULL) {
        fprintf(stderr, "count: %s\n", razodira_last_error());
        return 1;
    }
    printf("%s %d\n", razodira_version(), (int)razodira_text_count(doc));
    razodira_free(doc);
    return 0;
}
EOF
c_flags=(-std=c99 -Wall -Wextra -Wpedantic -Werror -I"$prefix/include")
fixture=$PWD/examples/testdata/selection_texts.txt
if [ -n "$toolchain" ]; then
  x86_64-w64-mingw32-gcc-posix "${c_flags[@]}" "$c_program/count.c" "$prefix/lib/librazodira.dll.a" \
    -o "$c_program/count.exe"
  cp "$prefix/bin/razodira.dll" "$c_program/"
  counted=$(scripts/wine-run.sh "$c_program/count.exe" "Z:$fixture" | tr -d '\r')
else
  "$(cache_value CMAKE_C_COMPILER)" "${c_flags[@]}" "$c_program/count.c" -L"$prefix/lib" -lrazodira \
    -Wl,-rpath,"$prefix/lib" -o "$c_program/count"
  counted=$("$c_program/count" "$fixture")
fi
if [ "$counted" != "$version 4" ]; then
  echo "the C program on the installed C interface printed '$counted', expected '$version 4'" >&2
  exit 1
fi
echo "a C program (C99) builds against the installed C interface and reads the 4 texts of a selection"

# --- The Rust example of the C reference, copied from the page ------------------------------
if [ -z "$toolchain" ] && [[ "$(basename "$(cache_value CMAKE_CXX_COMPILER)")" != clang* ]]; then
  rust=$work/rust
  files_of_page docs/c-api.md "$rust"
  rustc --edition 2021 --crate-name count -o "$rust/count" "$rust/count.rs" -L "$prefix/lib" \
    -C link-arg=-Wl,-rpath,"$prefix/lib"
  cp examples/testdata/selection_texts.txt "$rust/JWC_TEMP.TXT"
  "$rust/count" "$rust/JWC_TEMP.TXT"
  # What the C++ tutorial's transform writes, less the note it builds.
  grep -v '"書き換え ' examples/testdata/retext_renamed.txt >"$rust/expected.txt"
  if ! cmp -s "$rust/JWC_TEMP.TXT" "$rust/expected.txt"; then
    echo "the Rust example of docs/c-api.md wrote other bytes than the C++ tutorial's transform" >&2
    exit 1
  fi
  echo "the Rust example of docs/c-api.md builds against the installed C interface and writes the tutorial's bytes"
fi
