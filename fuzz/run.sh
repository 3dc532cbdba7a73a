#!/usr/bin/env bash
# Runs every fuzz target of a fuzz tree at once for a bounded time, from its seed corpus, and
# prints the inputs each one ran. Fails when any target finds a crash or a sanitizer report;
# the input that did it is kept under the output folder and named in the log.
#   fuzz/run.sh [BUILD_DIR] [SECONDS]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/fuzz}"
seconds="${2:-30}"
# A fixed seed makes a run repeatable (CI takes the same road each time); FUZZ_SEED=0 lets
# libFuzzer pick one, for exploring further by hand.
seed="${FUZZ_SEED:-1}"
out="$build/fuzz-runs"
rm -rf "$out"
mkdir -p "$out"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$here/ubsan.supp"
# A leak check after every input that allocates more than it frees (a cache filling up) costs
# a hundred times the input; leaks are looked for when the asan tree replays the corpora.
export ASAN_OPTIONS="detect_leaks=0"

targets=()
for t in "$build"/fuzz/fuzz_*; do
  [ -x "$t" ] && [ -f "$t" ] && targets+=("$(basename "$t")")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets under $build/fuzz" >&2
  exit 1
fi

pids=()
for name in "${targets[@]}"; do
  mkdir -p "$out/$name/corpus"
  # new inputs go to the scratch corpus; the committed seeds are only read
  "$build/fuzz/$name" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/$name/" "$out/$name/corpus" "$here/corpus/$name" >"$out/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  name="${targets[$i]}"
  wait "${pids[$i]}"
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$name.log" | tail -1)
  if [ $rc -eq 0 ]; then
    printf 'fuzz: %-22s %10s inputs, no fault\n' "$name" "${runs:-?}"
  else
    failed=1
    printf 'fuzz: %-22s FAILED after %s inputs (log %s)\n' "$name" "${runs:-?}" "$out/$name.log"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$out/$name.log" | head -8 | sed 's/^/    /'
  fi
done
exit $failed
