#pragma once
// "First light": the project's first demo, a short looping tune (248 ticks) and the kit it
// plays samples from. Small enough for tests to state its facts, and the benchmark songs take
// their instruments, macros and waveforms from it, so it stays as it is.
//
// What it exercises: five SCC channels with instruments whose wave macros load bank
// waveforms and run waveform effects (phase mix, amplify, warp), an arpeggio, an effect
// command in an event, a tone portamento and a vibrato; samples from the kit (one ending,
// one looping); PSG tones with an instrument that adds noise, one that drives the hardware
// envelope, a slide; the noise and envelope-period channels; a marker and a speed change in
// the control track; and a loop from the last position back to the second.

#include "demos/kit_builder.h"
#include "demos/song_builder.h"

namespace convzbl::demos {

SongDescription first_light_song();
KitDescription first_light_kit();

}  // namespace convzbl::demos
