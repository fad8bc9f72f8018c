#!/usr/bin/env bash
# Runs the fuzzers built in a build folder, one after the other, for a set
# time each, starting from the seeds committed next to each target's source
# (fuzz/<area>/seeds/<target>/) with the flags of its <target>.options file,
# and prints the executions each reached.  A finding is kept in
# <build>/fuzz-findings/ and makes the run fail.
#
#   scripts/run-fuzzers.sh BUILD SECONDS [TARGET...]
set -euo pipefail
build=$1
seconds=${2:-5}
shift 2 || shift $#
wanted=" $* "
root=$(cd "$(dirname "$0")/.." && pwd)
findings="$build/fuzz-findings"
mkdir -p "$findings"
found=0
failed=0
while IFS= read -r fuzzer; do
  name=$(basename "$fuzzer")
  if [ "$wanted" != "  " ] && [[ "$wanted" != *" $name "* ]]; then continue; fi
  found=1
  source=$(find "$root/fuzz" -name "$name.cpp" | head -n 1)
  area=$(dirname "$source")
  seeds="$area/seeds/$name"
  options=()
  if [ -f "$area/$name.options" ]; then read -r -a options < "$area/$name.options"; fi
  corpus=$(mktemp -d)
  corpora=("$corpus")  # new inputs go to the first, the seeds stay as committed
  if [ -d "$seeds" ]; then corpora+=("$seeds"); fi
  log=$(mktemp)
  status=0
  "$fuzzer" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "${options[@]}" "${corpora[@]}" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "$name: ${runs:-?} executions in ${seconds}s"
  else
    failed=1
    echo "$name: FINDING after ${runs:-?} executions (exit $status); input kept in $findings" >&2
    grep -E '^(bytes|expected|decoded|held|SUMMARY|==[0-9]+==ERROR)' "$log" | head -n 12 >&2 || true
  fi
  rm -rf "$corpus" "$log"
done < <(find "$build/fuzz" -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
[ "$found" -eq 1 ] || echo "no fuzzers built"
exit "$failed"
