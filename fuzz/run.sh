#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build from its committed corpus.
#   fuzz/run.sh BUILD_DIR SECONDS          each target for SECONDS
#   fuzz/run.sh --budget BUILD_DIR SECONDS all targets together for about SECONDS
# New inputs go to BUILD_DIR/fuzz/found/<target>, crash inputs to
# BUILD_DIR/fuzz/crashes/; the committed corpus is only read. Exits 77 when the
# build has no fuzz targets (ctest counts that as skipped), 1 when a target fails.
set -euo pipefail
budget=0
if [ "${1:-}" = "--budget" ]; then
  budget=1
  shift
fi
build=${1:?build folder}
seconds=${2:?seconds}
here="$(cd "$(dirname "$0")" && pwd)"

targets=()
for exe in "$build"/fuzz/*_fuzz; do
  [ -x "$exe" ] && targets+=("$exe")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz"
  exit 77
fi
each=$seconds
if [ $budget -eq 1 ]; then
  each=$(( seconds / ${#targets[@]} ))
  [ "$each" -lt 1 ] && each=1
fi

mkdir -p "$build/fuzz/crashes"
failed=0
for exe in "${targets[@]}"; do
  name=$(basename "$exe" _fuzz)
  found="$build/fuzz/found/$name"
  mkdir -p "$found"
  args=(-max_total_time="$each" -timeout=10 -print_final_stats=1
        -artifact_prefix="$build/fuzz/crashes/$name-")
  [ -f "$here/$name.dict" ] && args+=(-dict="$here/$name.dict")
  log="$build/fuzz/$name.log"
  if "$exe" "${args[@]}" "$found" "$here/corpus/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$name: ${runs:-?} runs in ${each} s"
  else
    echo "$name: FAILED, see $log"
    tail -n 40 "$log"
    failed=1
  fi
done
exit $failed
