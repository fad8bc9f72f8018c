#!/usr/bin/env bash
# Prints one line per test stage and an overall "N passed, N failed" line, so
# that the outcome of `make test` stands at its end, not inside the fuzzers'
# output; exits 1 if anything failed or a stage did not get as far as its
# tests.
#
# Usage: test-summary.sh STAGE=RESULT ...  where RESULT is the JUnit file a
# ctest run wrote (--output-junit), a file holding a command's exit status
# (one check, passed when the status is 0), or a folder of such files (the
# fuzz run: one check per target, named after it).
set -uo pipefail

passed=0
failed=0

# The value of attribute $2 in the first tag of JUnit file $1 that has it.
attribute() { grep -m1 -o "$2=\"[0-9]*\"" "$1" | grep -o '[0-9]*'; }

for argument in "$@"; do
  stage=${argument%%=*}
  result=${argument#*=}
  if [ -d "$result" ]; then
    # One check per file: the targets that failed are named.
    stagePassed=0 stageFailed=0 names=""
    for check in "$result"/*; do
      [ -f "$check" ] || continue
      if [ "$(cat "$check")" = 0 ]; then
        stagePassed=$((stagePassed + 1))
      else
        stageFailed=$((stageFailed + 1))
        names+=" $(basename "$check")"
      fi
    done
    if [ $((stagePassed + stageFailed)) -eq 0 ]; then
      echo "$stage: did not run its tests (see the output above)"
      failed=$((failed + 1))
      continue
    fi
    line="$stage: $stagePassed passed, $stageFailed failed"
    [ -n "$names" ] && line+=" ($(echo $names | sed 's/ /, /g'))"
    echo "$line"
    passed=$((passed + stagePassed))
    failed=$((failed + stageFailed))
    continue
  fi
  if [ ! -s "$result" ]; then
    echo "$stage: did not run its tests (see the output above)"
    failed=$((failed + 1))
    continue
  fi
  if grep -q '<testsuite' "$result"; then
    tests=$(attribute "$result" tests)
    failures=$(attribute "$result" failures)
    skipped=$(( $(attribute "$result" skipped) + $(attribute "$result" disabled) ))
    stagePassed=$((tests - failures - skipped))
    line="$stage: $stagePassed passed, $failures failed"
    [ "$skipped" -gt 0 ] && line+=", $skipped skipped"
    echo "$line"
    passed=$((passed + stagePassed))
    failed=$((failed + failures))
  elif [ "$(cat "$result")" = 0 ]; then
    echo "$stage: 1 passed, 0 failed"
    passed=$((passed + 1))
  else
    echo "$stage: 0 passed, 1 failed (exit status $(cat "$result"))"
    failed=$((failed + 1))
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
