#!/usr/bin/env bash
# Runs the save reader's fuzzer for a bounded time from the seed corpus.
# Usage: bash fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:?build directory}"
seconds="${2:-30}"
fuzzer="$build/fuzz/fuzz_save_reader"
[ -x "$fuzzer" ] || { echo "no fuzzer at $fuzzer" >&2; exit 1; }

# The longest input: room for the largest seed (a save of thousands of rounds),
# so that no seed is cut short. A seed beyond it stops the run.
max_len=131072
for seed in "$here"/corpus/*; do
  if [ "$(stat -c %s "$seed")" -gt "$max_len" ]; then
    echo "fuzz: seed $seed is longer than -max_len=$max_len" >&2
    exit 1
  fi
done

# New inputs go to a scratch corpus; the committed seeds stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The fuzzer's running commentary goes to a log; its end is shown, all of it on failure.
log="$build/fuzz/fuzz.log"
status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 "$fuzzer" \
  -max_total_time="$seconds" -max_len="$max_len" -malloc_limit_mb=64 -rss_limit_mb=1024 \
  -timeout=10 -print_final_stats=1 -artifact_prefix="$build/fuzz/" \
  "$work" "$here/corpus" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$log"
  echo "fuzz: the save reader failed (exit $status); the input is saved under $build/fuzz/"
  exit "$status"
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || tail -n 5 "$log"
echo "fuzz: no failure in ${seconds} s"
