#!/usr/bin/env bash
# Runs the fuzzers built in a build folder for a set time each, starting
# from the seeds committed next to each target's source
# (fuzz/<area>/seeds/<target>/) with the flags of its <target>.options file,
# and prints the executions each reached.  A finding is kept in
# <build>/fuzz-findings/ and makes the run fail.  Each target's exit status
# is left in <build>/fuzz-results/<target>, one check each for the summary
# of make test.  FUZZ_PARALLEL runs that
# many targets at once (1 by default).
#
# FUZZ_RUNS=N runs each target until it has made N executions in all
# instead of for a time, in FUZZ_WORKERS processes (1 by default) sharing
# its corpus, each making its share; SECONDS then only bounds a run that is
# stuck (0: no bound).
#
#   scripts/run-fuzzers.sh BUILD SECONDS [TARGET...]
set -euo pipefail
build=$1
seconds=${2:-5}
shift 2 || shift $#
wanted=" $* "
parallel=${FUZZ_PARALLEL:-1}
runs=${FUZZ_RUNS:-}
workers=${FUZZ_WORKERS:-1}
# The targets' scratch files live in memory where the machine has a memory
# file system: a catalogue rewritten for every input costs no disk writes.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
root=$(cd "$(dirname "$0")/.." && pwd)
findings="$(cd "$build" && pwd)/fuzz-findings"
results="$(cd "$build" && pwd)/fuzz-results"
mkdir -p "$findings"
rm -rf "$results"
mkdir -p "$results"

# The executions a libFuzzer log reports at its end.
executions_in() { sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -n 1; }

# Runs one target; its exit status says whether it found something.
fuzz_one() {
  local fuzzer=$1 name source area seeds corpus status=0 total=0 started elapsed worker count
  name=$(basename "$fuzzer")
  source=$(find "$root/fuzz" -name "$name.cpp" | head -n 1)
  area=$(dirname "$source")
  seeds="$area/seeds/$name"
  local options=() corpora=() limits=() logs=() pids=()
  if [ -f "$area/$name.options" ]; then read -r -a options < "$area/$name.options"; fi
  corpus=$(mktemp -d)
  corpora=("$corpus")  # new inputs go to the first; the seeds stay as committed
  if [ -d "$seeds" ]; then corpora+=("$seeds"); fi
  local count_workers=1
  if [ -n "$runs" ]; then
    count_workers=$workers
    limits=(-runs=$(( (runs + workers - 1) / workers )) -max_total_time="$seconds")
  else
    limits=(-max_total_time="$seconds")
  fi
  started=$(date +%s)
  for ((worker = 0; worker < count_workers; worker++)); do
    logs+=("$(mktemp)")
    "$fuzzer" "${limits[@]}" -timeout=2 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/$name-" "${options[@]}" "${corpora[@]}" >"${logs[worker]}" 2>&1 &
    pids+=("$!")
  done
  for ((worker = 0; worker < count_workers; worker++)); do
    wait "${pids[worker]}" || status=$?
    count=$(executions_in "${logs[worker]}")
    total=$((total + ${count:-0}))
  done
  elapsed=$(( $(date +%s) - started ))
  local rate=$(( total / (elapsed > 0 ? elapsed : 1) ))
  if [ "$status" -eq 0 ]; then
    echo "$name: $total executions in ${elapsed}s ($rate per second, $count_workers process(es))"
  else
    echo "$name: FINDING after $total executions (exit $status); input kept in $findings" >&2
    for log in "${logs[@]}"; do
      grep -E '^(property failed|bytes|expected|decoded|held|SUMMARY|==[0-9]+==ERROR)' "$log" | head -n 12 >&2 || true
    done
  fi
  rm -rf "$corpus" "${logs[@]}"
  echo "$status" >"$results/$name"
  return "$status"
}

pids=()
while IFS= read -r fuzzer; do
  name=$(basename "$fuzzer")
  if [ "$wanted" != "  " ] && [[ "$wanted" != *" $name "* ]]; then continue; fi
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
  fuzz_one "$fuzzer" &
  pids+=("$!")
done < <(find "$build/fuzz" -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
[ "${#pids[@]}" -gt 0 ] || { echo "no fuzzers built"; exit 0; }
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"
