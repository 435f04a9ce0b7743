#!/usr/bin/env bash
# Runs convzbl and zblcheck of the Linux build and of the Windows build (under Wine) on the
# same songs and fails on the first run whose standard output, standard error, exit status
# or written files differ in any byte:
#   tools/compare_windows.sh [LINUX_BUILD] [WINDOWS_BUILD] [RANDOM_SONGS]
# The songs are the demos, the benchmark songs under the option sets of module_checksums.sh,
# and RANDOM_SONGS (300 by default) random songs of the round-trip tests with their own
# options; the song files are made by the Linux build's tools. zblcheck runs with --binary,
# --portable, --vgm and --wav on each song too. Prints one line a kind of run and a total.
set -euo pipefail
linux=$(cd "${1:-build/default}" && pwd)
windows=$(cd "${2:-build/windows}" && pwd)
random_songs=${3:-300}

work=$(mktemp -d)
export WINEDEBUG=-all
if [ -n "${WINEPREFIX:-}" ]; then
  # The caller's prefix, and its server, are the caller's to keep.
  trap 'rm -rf "$work"' EXIT
else
  # One Wine server serves all the runs, not one started for each. A fresh prefix is made,
  # and its services started, before the first run, whose output they would otherwise join.
  export WINEPREFIX=$work/wineprefix
  mkdir -p "$WINEPREFIX"
  trap 'wineserver -k || true; rm -rf "$work"' EXIT
  wineserver -p
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
fi

"$linux/make_demo_song" "$work/songs" >/dev/null
"$linux/make_bench_songs" "$work/songs" >/dev/null
"$linux/make_bench_songs" "$work/songs" 1020 10200 >/dev/null
"$linux/make_random_songs" "$work/songs" "$random_songs" >/dev/null

compared=0
# Runs one program of both builds, each in a fresh folder holding only the inputs, and
# compares everything each run left.
compare() {  # program input... -- args...
  local program=$1
  shift
  local inputs=()
  while [ "$1" != -- ]; do
    inputs+=("$1")
    shift
  done
  shift
  local side
  for side in linux windows; do
    local dir="$work/$side"
    rm -rf "$dir" && mkdir -p "$dir"
    local input
    for input in "${inputs[@]}"; do cp "$work/songs/$input" "$dir/"; done
    local status=0
    if [ $side = linux ]; then
      (cd "$dir" && "$linux/$program" "$@" >"$work/$side.out" 2>"$work/$side.err") || status=$?
    else
      (cd "$dir" && wine "$windows/$program.exe" "$@" >"$work/$side.out" 2>"$work/$side.err") ||
        status=$?
    fi
    echo "$status" >"$work/$side.status"
    for input in "${inputs[@]}"; do rm "$dir/$input"; done
  done
  local what
  for what in out err status; do
    if ! cmp -s "$work/linux.$what" "$work/windows.$what"; then
      echo "DIFFERENT $what: $program $*" >&2
      diff <(od -c "$work/linux.$what") <(od -c "$work/windows.$what") | head -20 >&2
      exit 1
    fi
  done
  if ! diff -r "$work/linux" "$work/windows" >/dev/null; then
    echo "DIFFERENT files: $program $*" >&2
    diff -r "$work/linux" "$work/windows" | head -20 >&2
    exit 1
  fi
  compared=$((compared + 1))
}

# Both programs on one song: convzbl as given, zblcheck with every file it can write. A WAV
# preview of the long benchmark songs would take most of the time, so those get a VGM file
# only.
check_files=(--binary --portable --vgm check.vgm --wav check.wav)
both() {  # song kit args...
  local song=$1 kit=$2
  shift 2
  local inputs=("$song")
  [ -n "$kit" ] && inputs+=("$kit")
  compare convzbl "${inputs[@]}" -- "$@"
  compare zblcheck "${inputs[@]}" -- "$@" "${check_files[@]}"
}

before=$compared
for options in "" "-r" "-2" "-q" "-v" "-v70" "-m" "-m -p8000" "-q -m -2 -v70" "-e" "-i1 -o0" \
  "-x" "-x -r" "-x -e"; do
  # shellcheck disable=SC2086
  both demo.sng demo.smp demo.sng demo.smp $options
done
# shellcheck disable=SC2086
both effects.sng "" effects.sng -x
echo "demos: $((compared - before)) runs identical"

before=$compared
check_files=(--binary --portable --vgm check.vgm)
for options in "" "-q -v" "-m" "-q" "-2" "-x"; do
  # shellcheck disable=SC2086
  both busy.sng busy.smp busy.sng busy.smp $options
done
for options in "-q -v -r" "-r" "-2 -r" "-x -r"; do
  # shellcheck disable=SC2086
  both traced.sng busy.smp traced.sng busy.smp $options
done
for options in "-q" "" "-q -m -p8000" "-x"; do
  # shellcheck disable=SC2086
  both waveorder.sng busy.smp waveorder.sng busy.smp $options
done
for song in cycle1020.sng cycle10200.sng; do
  both "$song" busy.smp "$song" busy.smp
  both "$song" busy.smp "$song" busy.smp -q -m
done
echo "benchmark songs: $((compared - before)) runs identical"

before=$compared
check_files=(--binary --portable --vgm check.vgm --wav check.wav)
while IFS=$'\t' read -r -a args; do
  kit=""
  [ ${#args[@]} -gt 1 ] && [[ ${args[1]} == *.smp ]] && kit=${args[1]}
  both "${args[0]}" "$kit" "${args[@]}"
done <"$work/songs/runs.txt"
echo "random songs: $((compared - before)) runs identical ($random_songs songs)"
echo "all $compared runs identical"
