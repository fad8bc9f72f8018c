#!/usr/bin/env bash
# The summary at the end of `make test`: its lines for a table of stage
# results, and its exit status.  Usage: test_summary_test.sh SUMMARY_SCRIPT
set -uo pipefail
summary=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A JUnit file as ctest writes it, with the counts given.
junit() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)"\n\ttests="%s"\n\tfailures="%s"\n\tdisabled="%s"\n\tskipped="%s"\n\t>\n\t<testcase name="a" status="run"><system-out>tests="999"</system-out></testcase>\n</testsuite>\n' \
    "$1" "$2" "$3" "$4" > "$work/$5"
}
junit 12 0 0 0 clean.xml
junit 12 2 1 3 mixed.xml
echo 0 > "$work/fuzz-ok"
echo 1 > "$work/fuzz-crashed"
# The fuzz run's folder: one file per target, its exit status.
mkdir "$work/targets-ok" "$work/targets-one-found" "$work/targets-none"
for target in fuzz_a fuzz_b fuzz_c; do echo 0 > "$work/targets-ok/$target"; echo 0 > "$work/targets-one-found/$target"; done
echo 1 > "$work/targets-one-found/fuzz_b"

failures=0
# check ARGUMENTS... -- EXPECTED_STATUS EXPECTED_OUTPUT
check() {
  local args=()
  while [ "$1" != "--" ]; do args+=("$1"); shift; done
  shift
  local status=$1 expected=$2 output actual
  output=$(cd "$work" && "$summary" "${args[@]}")
  actual=$?
  if [ "$output" != "$expected" ] || [ "$actual" -ne "$status" ]; then
    echo "FAILED for ${args[*]}: status $actual (expected $status)"
    diff <(echo "$expected") <(echo "$output")
    failures=$((failures + 1))
  fi
}

check plain=clean.xml sanitizers=clean.xml fuzzing=fuzz-ok -- 0 \
'plain: 12 passed, 0 failed
sanitizers: 12 passed, 0 failed
fuzzing: 1 passed, 0 failed
25 passed, 0 failed'

check plain=clean.xml sanitizers=mixed.xml fuzzing=fuzz-ok -- 1 \
'plain: 12 passed, 0 failed
sanitizers: 6 passed, 2 failed, 4 skipped
fuzzing: 1 passed, 0 failed
19 passed, 2 failed'

check plain=clean.xml sanitizers=clean.xml fuzzing=fuzz-crashed -- 1 \
'plain: 12 passed, 0 failed
sanitizers: 12 passed, 0 failed
fuzzing: 0 passed, 1 failed (exit status 1)
24 passed, 1 failed'

# A stage whose build broke leaves no result: that is a failure too.
check plain=missing.xml sanitizers=clean.xml fuzzing=fuzz-ok -- 1 \
'plain: did not run its tests (see the output above)
sanitizers: 12 passed, 0 failed
fuzzing: 1 passed, 0 failed
13 passed, 1 failed'

# One check per fuzz target, the ones that found something named.
check plain=clean.xml fuzzing=targets-ok -- 0 \
'plain: 12 passed, 0 failed
fuzzing: 3 passed, 0 failed
15 passed, 0 failed'

check plain=clean.xml fuzzing=targets-one-found -- 1 \
'plain: 12 passed, 0 failed
fuzzing: 2 passed, 1 failed (fuzz_b)
14 passed, 1 failed'

check plain=clean.xml fuzzing=targets-none -- 1 \
'plain: 12 passed, 0 failed
fuzzing: did not run its tests (see the output above)
12 passed, 1 failed'

[ "$failures" -eq 0 ] && echo "all summary cases pass"
[ "$failures" -eq 0 ]
