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
#   scripts/run-fuzzers.sh BUILD SECONDS [TARGET...]
set -euo pipefail
build=$1
seconds=${2:-5}
shift 2 || shift $#
wanted=" $* "
parallel=${FUZZ_PARALLEL:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
findings="$(cd "$build" && pwd)/fuzz-findings"
results="$(cd "$build" && pwd)/fuzz-results"
mkdir -p "$findings"
rm -rf "$results"
mkdir -p "$results"

# Runs one target; its exit status says whether it found something.
fuzz_one() {
  local fuzzer=$1 name source area seeds corpus log status=0 runs
  name=$(basename "$fuzzer")
  source=$(find "$root/fuzz" -name "$name.cpp" | head -n 1)
  area=$(dirname "$source")
  seeds="$area/seeds/$name"
  local options=() corpora=()
  if [ -f "$area/$name.options" ]; then read -r -a options < "$area/$name.options"; fi
  corpus=$(mktemp -d)
  corpora=("$corpus")  # new inputs go to the first; the seeds stay as committed
  if [ -d "$seeds" ]; then corpora+=("$seeds"); fi
  log=$(mktemp)
  "$fuzzer" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "${options[@]}" "${corpora[@]}" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "$name: ${runs:-?} executions in ${seconds}s"
  else
    echo "$name: FINDING after ${runs:-?} executions (exit $status); input kept in $findings" >&2
    grep -E '^(property failed|bytes|expected|decoded|held|SUMMARY|==[0-9]+==ERROR)' "$log" | head -n 12 >&2 || true
  fi
  rm -rf "$corpus" "$log"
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
