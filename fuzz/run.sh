#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build from its committed corpus.
#   fuzz/run.sh BUILD_DIR SECONDS          each target for SECONDS
#   fuzz/run.sh --budget BUILD_DIR SECONDS all targets together for about SECONDS
# FUZZ_JOBS (default 1) fuzzer processes run each target at once, sharing its
# corpus folder (each picks up what the others found). FUZZ_TARGETS, a list of
# names ("rc16 profile"), limits the run to those targets. FUZZ_RUNS ends each
# target once its jobs have run that many inputs together, each job in fuzzer
# processes of at most FUZZ_CHUNK inputs (2,000,000); SECONDS stays the limit
# on time (0: none).
# fuzz/<target>.dict is the target's dictionary; fuzz/<target>.options holds
# more libFuzzer flags, one a line ('#' starts a comment).
# New inputs go to BUILD_DIR/fuzz/found/<target>, crash inputs to
# BUILD_DIR/fuzz/crashes/; the committed corpus is only read. Each target's
# runs, time and jobs are printed and kept in BUILD_DIR/fuzz/campaign.txt.
# Exits 77 when the build has no fuzz targets (ctest counts that as skipped),
# 1 when a target fails.
set -euo pipefail
budget=0
if [ "${1:-}" = "--budget" ]; then
  budget=1
  shift
fi
build=${1:?build folder}
seconds=${2:?seconds}
jobs=${FUZZ_JOBS:-1}
here="$(cd "$(dirname "$0")" && pwd)"

targets=()
for exe in "$build"/fuzz/*_fuzz; do
  name=$(basename "$exe" _fuzz)
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $name "* ]]; then
    continue
  fi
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

# One job: its fuzzer runs `share` inputs (none given: until the time limit)
# in processes of at most FUZZ_CHUNK inputs each, as a fuzzer process that has
# run for long slows down (the sanitizers' records of every allocation grow);
# each process starts again from the folders, with what the others found.
# The inputs run are written to LOG.runs.
chunk_runs=${FUZZ_CHUNK:-2000000}
run_job() {
  local exe=$1 log=$2 job=$3 share=$4 deadline=$5 ran=0 n limit
  : >"$log"
  while :; do
    local this=("${args[@]}")
    if [ "$each" -gt 0 ]; then
      limit=$(( deadline - SECONDS ))
      [ "$limit" -le 0 ] && break
      this+=(-max_total_time="$limit")
    fi
    if [ -n "$share" ]; then
      n=$(( share - ran ))
      [ "$n" -gt "$chunk_runs" ] && n=$chunk_runs
      this+=(-runs="$n")
    fi
    if ! "$exe" "${this[@]}" -seed="$job$RANDOM" "$found" "$here/corpus/$name" >"$log.part" 2>&1; then
      cat "$log.part" >>"$log"
      return 1
    fi
    cat "$log.part" >>"$log"
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log.part")
    ran=$(( ran + ${n:-0} ))
    if [ -z "$share" ] || [ "$ran" -ge "$share" ] || [ "${n:-0}" -eq 0 ]; then
      break
    fi
  done
  rm -f "$log.part"
  echo "$ran" >"$log.runs"
}

mkdir -p "$build/fuzz/crashes"
summary="$build/fuzz/campaign.txt"
failed=0
for exe in "${targets[@]}"; do
  name=$(basename "$exe" _fuzz)
  found="$build/fuzz/found/$name"
  mkdir -p "$found"
  # The found folder keeps every input earlier runs wrote (a shorter input
  # does not take the place of the one it reduces), and each job rereads it
  # every second: it is first cut to the inputs that add coverage.
  if [ -n "$(ls -A "$found")" ]; then
    rm -rf "$found.merged"
    mkdir "$found.merged"
    if "$exe" -merge=1 "$found.merged" "$found" >"$build/fuzz/$name.merge.log" 2>&1; then
      rm -rf "$found"
      mv "$found.merged" "$found"
    else
      rm -rf "$found.merged"
    fi
  fi
  args=(-timeout=10 -print_final_stats=1
        -artifact_prefix="$build/fuzz/crashes/$name-")
  [ -f "$here/$name.dict" ] && args+=(-dict="$here/$name.dict")
  if [ -f "$here/$name.options" ]; then
    while read -r flag; do
      [ -n "$flag" ] && args+=("$flag")
    done < <(sed 's/#.*//' "$here/$name.options")
  fi
  share=""
  [ -n "${FUZZ_RUNS:-}" ] && share=$(( (FUZZ_RUNS + jobs - 1) / jobs ))
  started=$SECONDS
  pids=()
  for job in $(seq 1 "$jobs"); do
    run_job "$exe" "$build/fuzz/$name.$job.log" "$job" "$share" "$(( started + each ))" &
    pids+=($!)
  done
  runs=0
  ok=1
  for job in $(seq 1 "$jobs"); do
    log="$build/fuzz/$name.$job.log"
    if wait "${pids[$((job - 1))]}"; then
      runs=$(( runs + $(cat "$log.runs") ))
    else
      echo "$name: FAILED in job $job, see $log"
      tail -n 40 "$log"
      ok=0
    fi
  done
  if [ $ok -eq 1 ]; then
    echo "$name: $runs runs in $(( SECONDS - started )) s, $jobs jobs" | tee -a "$summary"
  else
    failed=1
  fi
done
exit $failed
