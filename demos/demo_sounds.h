#pragma once
// The sounds of the demo song "Lantern Road": its waveform bank, instruments and macros, and
// the kit of two samples it plays. The score (support/demo_song.cpp) names them by the
// numbers below.

#include <cstdint>

#include "demos/kit_builder.h"
#include "demos/song_builder.h"

namespace convzbl::demos::sounds {

// SCC instruments (wave macros) and the waveform effect each one runs.
enum SccInstrument : uint8_t {
  kLead = 0,   // a soft saw whose warp grows over the first ticks of a note
  kBass = 1,   // a triangle amplified toward a square at the attack, then plain
  kOrgan = 2,  // a static three-harmonic wave for the arpeggios
  kPad = 3,    // a sine and a saw phase-mixed with a slowly turning phase
  kSolo = 4,   // a sine quantized coarsely at the attack, finer after it
  kChime = 5,  // a sine multiplied to its third and second harmonic, then plain
};

// SCC volume macros.
enum SccVolume : uint8_t {
  kLeadVolume = 0,
  kBassPluck = 1,
  kArpPluck = 2,
  kSwell = 3,
  kChimeDecay = 4,
  kFull = 5
};

// SCC note-offset macros (chords for the arpeggios) and the period-offset macro.
enum SccChord : uint8_t { kMajor = 1, kMinor = 2 };
constexpr uint8_t kVibrato = 1;

// PSG instruments, volume macros, the kick's note-offset macro and the snare's noise macro.
enum PsgInstrument : uint8_t { kTone = 0, kHat = 1, kSnare = 2, kKick = 3 };
enum PsgVolume : uint8_t { kStab = 0, kHatDecay = 1, kSnareDecay = 2, kRise = 3 };
constexpr uint8_t kKickDrop = 1;
constexpr uint8_t kSnareSweep = 0;

// Kit samples: a drum hit and a sung pad that loops while its note lasts. The pad is meant to
// be converted as an instrument sample (-i1): its frames become waveforms of the module.
constexpr uint8_t kDrumSample = 0, kVoiceSample = 1;

void add_sounds(SongDescription& song);
KitDescription kit();

}  // namespace convzbl::demos::sounds
