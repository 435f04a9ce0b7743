#pragma once
// The project's demo song, "Lantern Road": an A-minor piece of 3104 ticks (about 52 seconds)
// that loops from its first theme, and the kit it plays. tools/make_demo_song writes them to
// disk; tests convert them end to end.
//
// Positions 0-7 play the intro, theme A, A', the bridge B, B', A again, a solo over A and a
// turnaround that slows down into the loop back to position 1.
//   SCC 0 melody (a warped saw with a delayed vibrato and glides; the solo: a quantized
//   sine), SCC 1 bass (an amplified triangle), SCC 2 arpeggiated chords (organ; chimes made
//   by frequency multiply in the bridge), SCC 3 pad (a phase mix; a mix command in B'; the
//   kit's sung pad as an instrument sample in the solo), SCC 4 the kit's drum sample, tuned
//   to toms in the fills.
//   PSG A chord stabs and a rising slide, PSG B hats and snares on the noise with a sweep
//   macro, PSG C a kick under the hardware envelope, whose period the envelope column sets.
//   The control track sets the swing (speed 0x75) for the themes, slows the turnaround down
//   in two steps and marks the sections 1-6.
//
// Sample 1 is meant to be an instrument sample: convert with -i1 (without it, it plays as a
// sample of its own and is exported like the drum).

#include "demos/kit_builder.h"
#include "demos/song_builder.h"

namespace convzbl::demos {

SongDescription demo_song();
KitDescription demo_kit();

}  // namespace convzbl::demos
