#!/usr/bin/env bash
# Builds, runs every test of the build (but the fuzz smoke, which .ci/run
# runs), and ends with how long the build took and the slowest tests.
#   scripts/run-tests.sh BUILD JOBS
set -uo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
junit="$build/Testing/last-run.xml"

start=$(date +%s)
cmake --build "$build" -j "$jobs" || exit 1
built=$(date +%s)
ctest --test-dir "$build" --output-on-failure -j "$jobs" -E '^fuzz_smoke$' --output-junit "$(realpath -m "$junit")"
status=$?
done=$(date +%s)

echo
echo "build $((built - start)) s, tests $((done - built)) s; the slowest tests:"
# JUnit holds one <testcase name="..." ... time="seconds" .../> per test.
sed -n 's/.*<testcase name="\([^"]*\)".* time="\([0-9.]*\)".*/\2 \1/p' "$junit" |
  sort -rn | head -n 5 | awk '{ t = $1; $1 = ""; printf "  %6.1f s %s\n", t, $0 }'
exit $status
