#!/usr/bin/env bash
# Runs every fuzzer found in the build folder for a few seconds each.
set -euo pipefail
build=$1
seconds=${2:-5}
found=0
while IFS= read -r fuzzer; do
  found=1
  corpus=$(mktemp -d)
  echo "fuzzing $(basename "$fuzzer") for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 "$corpus" 2>&1 | tail -n 2
  rm -rf "$corpus"
done < <(find "$build/fuzz" -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
[ "$found" -eq 1 ] || echo "no fuzzers built"
