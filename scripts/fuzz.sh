#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz and runs each of them for
# FUZZ_SECONDS seconds (20 by default), starting from its seeds in
# fuzz/corpus/<target>/. Fails on the first crash; the input that crashed is
# left in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
build=build-fuzz

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DT506_FUZZ=ON -DT506_TESTS=OFF -DT506_BENCH=OFF -DT506_TOOLS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

targets_file="$build/fuzz/targets.txt"
if [ ! -s "$targets_file" ]; then
  echo "no fuzz targets were built" >&2
  exit 1
fi

mkdir -p "$build/artifacts"
while IFS= read -r target; do
  [ -n "$target" ] || continue
  binary="$build/fuzz/$target"
  # New inputs go to a corpus in the build folder; the seeds stay as they are.
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  echo "== $target (${seconds} s)"
  if ! "$binary" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 >"$build/$target.log" 2>&1; then
    tail -n 60 "$build/$target.log" >&2
    echo "fuzz target $target failed; see $build/$target.log and $build/artifacts/" >&2
    exit 1
  fi
  grep -E "^stat::number_of_executed_units|^Done" "$build/$target.log" || true
done <"$targets_file"
echo "All fuzz targets ran without a crash."
