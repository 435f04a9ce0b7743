#include "sfx/effect_selection.h"

#include <string>

namespace convzbl {
namespace {

// Length of the effect that a position of first tick s and length L holds: the run of
// ticks with a note from s on, cut back to the last audible tick. The first tick's own
// volume is never consulted when L >= 2, so a position audible only on its first tick
// holds no effect. A one-tick position holds one only when that tick is audible.
template <typename NoteWord, typename Volume>
int32_t effect_length(int32_t s, int32_t L, NoteWord note_word, Volume volume) {
  int32_t note_run = 0;
  while (note_run < L && note_word(s + note_run) != 0) ++note_run;

  int32_t sounding = L;
  int32_t t = s + L - 1;
  while (sounding > 0 && volume(t) == 0) {
    --t;
    --sounding;
    if (t == s) {
      sounding = 0;
      break;
    }
  }
  return sounding > note_run ? note_run : sounding;
}

template <typename NoteWord, typename Volume>
Status select_effects(const char* chip, const PositionTable& positions, int channel,
                      NoteWord note_word, Volume volume, StreamTables& stream,
                      int32_t& effect_count) {
  effect_count = 0;
  for (int32_t p = 0; p < positions.pn; ++p) {
    const int32_t s = positions.pos_start[p];
    const int32_t length = effect_length(s, positions.pos_length[p], note_word, volume);
    if (length == 0) continue;
    if (length > kMaxEffectTicks) {
      return Status::fail(std::string(chip) + " sound effect at position " + std::to_string(p) +
                          " lasts " + std::to_string(length) + " ticks; at most " +
                          std::to_string(kMaxEffectTicks) + " are possible");
    }
    stream.segments[effect_count] = Segment{p, s, length, channel};
    ++effect_count;
  }
  // The effects are the stream's only parts in this mode.
  stream.segment_count = effect_count;
  return Status::ok();
}

}  // namespace

Status select_scc_effects(const SnapshotTables& ticks, const PositionTable& positions,
                          StreamTables& scc, int32_t& scc_effect_count) {
  auto note_word = [&](int32_t t) { return ticks.scc_channel_log.at(t, kSccEffectChannel).note; };
  auto volume = [&](int32_t t) { return ticks.scc_registers_log.at(t).volume[kSccEffectChannel]; };
  return select_effects("SCC", positions, kSccEffectChannel, note_word, volume, scc,
                        scc_effect_count);
}

Status select_psg_effects(const SnapshotTables& ticks, const PositionTable& positions,
                          StreamTables& tone, int32_t& psg_effect_count) {
  auto note_word = [&](int32_t t) { return ticks.psg_channel_log.at(t, kPsgEffectChannel).note; };
  auto volume = [&](int32_t t) {
    return ticks.psg_registers_log.at(t).bank[0][8 + kPsgEffectChannel];
  };
  return select_effects("PSG", positions, kPsgEffectChannel, note_word, volume, tone,
                        psg_effect_count);
}

}  // namespace convzbl
