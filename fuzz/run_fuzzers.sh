#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz") and runs each for a bounded time from the seed
# corpus in fuzz/corpus, all at once. Fails when any target finds a crash, a sanitizer report,
# a leak, an input slower than FUZZ_TIMEOUT seconds or one that needs more than the memory limit.
#
#   fuzz/run_fuzzers.sh [seconds per target, default 60] [jobs per target, default 1]
#
# FUZZ_TIMEOUT (seconds, default 10) sets what counts as a slow input.
#
# New inputs and any finding go to a scratch folder (printed at the end); the committed
# corpus is only read. Reproduce a finding with: build/fuzz/fuzz/<target> <finding file>
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
jobs=${2:-1}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# Messages on standard output (one "Okido!" per file written) are closed off; findings and the
# fuzzer's own report go to standard error, kept in the log.
options=(-max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 -close_fd_mask=1
         -print_final_stats=1)
[ "$jobs" -gt 1 ] && options+=(-jobs="$jobs" -workers="$jobs")
shopt -s nullglob

scratch=$(mktemp -d "${TMPDIR:-/tmp}/convzbl-fuzz-XXXXXX")
targets=(conversion song_parser kit_parser module_decoder)
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target/corpus"
  # The module decoder reads module text, which has words of its own.
  dictionary=zbl.dict
  [ "$target" = module_decoder ] && dictionary=module.dict
  # Run inside the target's scratch folder: parallel workers write their logs where they run.
  (cd "$scratch/$target" && exec "$root/build/fuzz/fuzz/${target}_fuzzer" corpus \
     "$root/fuzz/corpus/$target" -dict="$root/fuzz/$dictionary" "${options[@]}" \
     -artifact_prefix="$scratch/$target/" >"$scratch/$target/log" 2>&1) &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then result=passed; else result=FAILED; status=1; fi
  # With several jobs each worker writes its own fuzz-N.log, which the main log repeats; the
  # totals add up the workers' logs.
  logs=("$scratch/$target"/fuzz-*.log)
  [ ${#logs[@]} -gt 0 ] || logs=("$scratch/$target/log")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "${logs[@]}" |
         awk '{s += $1} END {print s + 0}')
  echo "fuzz $target: $result, $runs runs in ${seconds}s"
  if [ "$result" = FAILED ]; then
    grep -h -E "ERROR|SUMMARY|Test unit written" "$scratch/$target/log" "${logs[@]}" |
      sort -u | head -20 || true
  fi
done
echo "fuzz scratch folder: $scratch"
exit $status
