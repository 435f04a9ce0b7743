#pragma once
// The project's second demo: a bank of eight game sound effects, to be converted with -x.
// Each position holds one effect: its SCC part on SCC channel 4, its PSG part on tone channel
// C. The song runs at one tick a row, so a score's rows are ticks.
//
//   position  effect      SCC channel 4                            PSG channel C
//   0         jump        -                                        square, sliding up fast
//   1         coin        square, B-5 then E-6 (note-offset macro) -
//   2         hit         sine thud sliding down                   tone + noise sliding down
//   3         explosion   noise wave rumble, sliding down          noise under the hardware
//                                                                  envelope, darkening
//   4         power-up    square climbing arpeggio                 tone sliding up beneath it
//   5         menu blip   three ticks of a high sine               -
//   6         laser       warped pulse diving two octaves          -
//   7         fanfare     organ C-5 E-5 G-5 C-6 with vibrato       G-4 C-5 E-5 G-5 beneath

#include "demos/song_builder.h"

namespace convzbl::demos {

SongDescription effects_song();

}  // namespace convzbl::demos
