#!/usr/bin/env bash
# Converts the demo song and the benchmark songs under the option sets the tests and benchmarks
# use and prints a SHA-256 sum of everything each run gave (its messages on both streams, its
# exit status, the module, the sample files), one line a run. Two builds wrote the same
# output when their lists are equal:
#   tools/module_checksums.sh build/default > before.txt   (and later after.txt; diff them)
set -euo pipefail
build=$(cd "${1:-build/default}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/make_demo_song" "$work/songs" >/dev/null
"$build/make_bench_songs" "$work/songs" >/dev/null

run() {  # song kit options...
  local song=$1 kit=$2
  shift 2
  local dir="$work/run"
  rm -rf "$dir" && mkdir -p "$dir"
  cp "$work/songs/$song" "$work/songs/$kit" "$dir/"
  local status=0
  (cd "$dir" && "$build/convzbl" "$song" "$kit" "$@" >stdout.txt 2>stderr.txt) || status=$?
  echo "$status" >"$dir/status.txt"
  rm "$dir/$song" "$dir/$kit"
  local sum
  sum=$(cd "$dir" && find . -type f | LC_ALL=C sort | xargs sha256sum | sha256sum | cut -c1-64)
  printf '%s  %s %s\n' "$sum" "$song" "$*"
}

for options in "" "-r" "-2" "-q" "-v" "-v70" "-m" "-m -p8000" "-q -m -2 -v70" "-e" "-i1 -o0" \
  "-x" "-x -r" "-x -e"; do
  # shellcheck disable=SC2086
  run demo.sng demo.smp $options
done
for options in "" "-q -v" "-m" "-q" "-2" "-x"; do
  # shellcheck disable=SC2086
  run busy.sng busy.smp $options
done
for options in "-q -v -r" "-r" "-2 -r" "-x -r"; do
  # shellcheck disable=SC2086
  run traced.sng busy.smp $options
done
for options in "-q" "" "-q -m -p8000" "-x"; do
  # shellcheck disable=SC2086
  run waveorder.sng busy.smp $options
done
