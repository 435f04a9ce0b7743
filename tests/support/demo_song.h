#pragma once
// The project's demo: a short looping tune and the kit it plays a sample from, composed with
// the builder. tools/make_demo_song writes them to disk; tests convert them end to end.
//
// What it exercises: five SCC channels with instruments whose wave macros load bank
// waveforms and run waveform effects (phase mix, amplify, warp), an arpeggio, an effect
// command in an event, a tone portamento and a vibrato; samples from the kit (one ending,
// one looping); PSG tones with an instrument that adds noise, one that drives the hardware
// envelope, a slide; the noise and envelope-period channels; a marker and a speed change in
// the control track; and a loop from the last position back to the second.

#include "support/kit_builder.h"
#include "support/song_builder.h"

namespace convzbl::testing {

SongDescription demo_song();
KitDescription demo_kit();

}  // namespace convzbl::testing
