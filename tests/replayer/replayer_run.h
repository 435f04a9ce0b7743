#pragma once
// The replay routine on an emulated Z80, playing a converted module tick by tick, with the
// chips' registers after every tick set against the decoder's chip frames:
//
//   const ReplayProof proof = replay_song(outcome.image, samples, song_chip_frames(outcome.song));
//   EXPECT_EQ(proof.verdict, ReplayVerdict::matches) << proof.message;
//
// The song data goes to the addresses the module was phased at; the routine, its RAM block,
// the waveform block and the sample files are placed in the memory left around it. A module
// that leaves too little room is not run.

#include <cstdint>
#include <string>
#include <vector>

#include "check/chip_frames.h"
#include "check/module_decoder.h"
#include "check/module_image.h"

namespace convzbl::testing {

// T-states of the calls of zbl_tick, the CALL and the RET included.
struct TickCost {
  uint64_t ticks = 0, total = 0, worst = 0;
  void add(uint64_t tstates);
  void add(const TickCost& other);
  double mean() const { return ticks == 0 ? 0.0 : double(total) / double(ticks); }
};

enum class ReplayVerdict { matches, differs, does_not_fit };

struct ReplayProof {
  ReplayVerdict verdict = ReplayVerdict::matches;
  std::string message;  // differs: the tick, the register and both values
  TickCost cost;        // the compared ticks
  TickCost loop_cost;   // songs: the loop played once more
};

// Bytes of the routine's code.
std::size_t routine_size();

// T-states spent at each byte of the routine's code, by offset from its start.
using CodeProfile = std::vector<uint64_t>;

// The song played from zbl_init through every frame of its one pass, then the ticks of its
// loop once more (which must return, with nothing compared). A profile, when given, receives
// the T-states of the compared ticks; a worst-tick profile those of the costliest tick alone.
ReplayProof replay_song(const ModuleImage& image, const SampleFiles& samples,
                        const ChipFrames& frames, CodeProfile* profile = nullptr,
                        CodeProfile* worst_tick_profile = nullptr);

// A profile summed by the routine's labels (each label owns the code up to the next one),
// largest first.
std::vector<std::pair<std::string, uint64_t>> profile_by_label(const CodeProfile& profile);

// Effect `index` of the bank's SCC (`scc`) or PSG effects started after zbl_stop, compared
// with its frames, and the tick after its last, when the channel must be silent again.
ReplayProof replay_effect(const ModuleImage& bank, const EffectStreams& effects, bool scc,
                          int index);

// The same effect started at tick `start` of a playing song: every register the effect does
// not take follows the song's frames throughout, the effect's registers follow its own
// frames, and from the tick after it ends the channel plays the song's values again.
ReplayProof replay_effect_over_song(const ModuleImage& song_image, const SampleFiles& samples,
                                    const ChipFrames& song_frames, const ModuleImage& bank,
                                    const EffectStreams& effects, bool scc, int index,
                                    uint32_t start);

}  // namespace convzbl::testing
