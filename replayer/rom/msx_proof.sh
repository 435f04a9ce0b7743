#!/usr/bin/env bash
# Plays cartridge ROMs written by `zblcheck --rom` in openMSX (C-BIOS MSX2, 50 Hz, an SCC+
# cartridge in a free slot), with the emulator's own VGM and audio recorders running, and
# compares what they caught with what `zblcheck --vgm/--wav` says the module plays: the demo
# song, the demo effect bank and random songs; first of all a ROM whose routine replays a
# register log, which proves the loader and this pipeline apart from the routine.
#   replayer/rom/msx_proof.sh [BUILD_DIRECTORY]      (default build/default)
# Needs openmsx, cbios and pasmo. Exit 0 when every case agrees.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build/default}" && pwd)"
work="$(mktemp -d)"
[ -n "${MSX_PROOF_KEEP:-}" ] && echo "work folder: $work" || trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p home xdg
chmod 700 xdg

# Emulated seconds to record: C-BIOS shows its logo for about 2.5 s before the cartridge
# starts, then the loader's copy takes a moment.
boot_seconds=4

emulate() {  # NAME SECONDS: plays NAME.rom, leaves NAME.emu.vgm and NAME.emu.wav
  local name="$1" seconds="$2"
  rm -rf home/.openMSX/vgm_recordings home/.openMSX/soundlogs
  cat >"$name.tcl" <<TCL
set throttle off
vgm_rec start PSG SCC
record start -audioonly -prefix $name
after time $seconds { vgm_rec stop; record stop; exit }
TCL
  HOME="$work/home" XDG_RUNTIME_DIR="$work/xdg" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 600 openmsx -command "set renderer none" -machine C-BIOS_MSX2 -cart "$name.rom" \
    -ext scc+ -script "$name.tcl" >"$name.openmsx.log" 2>&1 || {
    cat "$name.openmsx.log"
    return 1
  }
  mv home/.openMSX/vgm_recordings/*.vgm "$name.emu.vgm"
  mv home/.openMSX/soundlogs/*.wav "$name.emu.wav"
}

failures=0
compare() {  # NAME [EXPECTED.wav [TICKS]]
  echo "== $1"
  if ! "$build/msx_proof" compare 50 "$1.vgm" "${2:-$1.wav}" "$1.emu.vgm" "$1.emu.wav" ${3:-}; then
    failures=$((failures + 1))
  fi
}

# Seconds the module plays in zblcheck's WAV (the song and its loop once more).
wav_seconds() {
  echo $(( $(stat -c %s "$1") / 88200 + 1 ))
}

check_rom() {  # NAME ZBLCHECK-ARGUMENTS...: converts, writes the three files, plays, compares
  local name="$1"
  shift
  "$build/zblcheck" "$@" --hz 50 --vgm "$name.vgm" --wav "$name.wav" --rom "$name.rom" |
    grep -E "^(Every|Differs|Wrote .*rom|The ROM)" || true
  [ -f "$name.rom" ] || { failures=$((failures + 1)); return; }
  emulate "$name" $(( boot_seconds + $(wav_seconds "$name.wav") ))
  compare "$name"
}

"$build/make_demo_song" . >/dev/null
seeds=(3 5 8 11)
"$build/msx_proof" songs . "${seeds[@]}"

# The loader and the recording alone: a routine that writes a logged register image.
pasmo --bin "$root/replayer/rom/test/frame_log_player.asm" frame_log_player.bin >/dev/null
"$build/zblcheck" random_3.sng random_3.smp $(cat random_3.args) --hz 50 --vgm log.vgm \
  --wav log.wav >/dev/null
"$build/msx_proof" log-rom log.vgm frame_log_player.bin log.rom
emulate log $(( boot_seconds + $(wav_seconds log.wav) ))
compare log

check_rom demo demo.sng demo.smp -i1
check_rom effects effects.sng -x
for seed in "${seeds[@]}"; do
  check_rom "random_$seed" "random_$seed.sng" "random_$seed.smp" $(cat "random_$seed.args")
done

# A song whose data runs past 8000h, so the loader copies it into the SCC+ RAM: the benchmark
# song with the most waveforms (16 KiB of them), its first 30 seconds; no preview of its 87
# minutes is rendered.
"$build/make_bench_songs" . >/dev/null
"$build/zblcheck" waveorder.sng busy.smp --hz 50 --vgm waveorder.vgm --rom waveorder.rom |
  grep -E "^(Every|Differs|Wrote .*rom)" || true
emulate waveorder $(( boot_seconds + 32 ))
compare waveorder - 1500

if [ "$failures" -ne 0 ]; then
  echo "msx_proof: $failures case(s) differ"
  exit 1
fi
echo "msx_proof: every ROM plays what zblcheck says the module plays"
