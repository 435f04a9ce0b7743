/*
 * Finds the first point where the song's tick streams and those decoded from its module disagree,
 * and words it as one line. A Comparer keeps the first difference it meets, so the order of the
 * checks decides what is reported. Values that do not matter in a tick, such as the period of a
 * silent song channel, are passed over. Songs are compared by tick and then by structure; effects
 * are paired by index, SCC before PSG.
 */
#include "check/stream_comparison.h"

#include <cstdio>

namespace convzbl {

namespace {

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%Xh", value);
  return text;
}

// Writes the bytes as 64 hex digits. Indices from two pools cannot be compared with each other, so
// the contents are compared in this form.
std::string wave_text(const WavePool& pool, int32_t index) {
  if (index < 0) return "none";
  std::string text;
  for (const uint8_t b : pool.at(index)) {
    char item[4];
    std::snprintf(item, sizeof item, "%02X", b);
    text += item;
  }
  return text;
}

std::string sample_text(uint8_t sample) {
  return sample == kNoSample ? "none" : "sample " + std::to_string(sample);
}

// Finds the first difference, in tick order and, within a tick, in channel order.
class Comparer {
 public:
  std::optional<Difference> found;

  // Formats the numbers only when they differ. Equal values return false even if a difference was
  // found earlier, so loops have to test `found` rather than this result.
  bool value(uint32_t tick, const std::string& what, uint32_t song, uint32_t module) {
    if (song != module) return text(tick, what, hex(song), hex(module));
    return false;
  }
  // Keeps an earlier difference and returns whether there is one by now, not whether these two
  // texts differ.
  bool text(uint32_t tick, const std::string& what, std::string song, std::string module) {
    if (song == module || found) return found.has_value();
    Difference d;
    d.tick = tick;
    d.what = what;
    d.song_value = std::move(song);
    d.module_value = std::move(module);
    found = d;
    return true;
  }
};

// `s` is the song's tick and `m` the module's; the song's side decides which values matter.
void compare_tick(Comparer& c, uint32_t t, const TickValues& s, const TickValues& m,
                  const WavePool& song_waves, const WavePool& module_waves) {
  for (int k = 0; k < kSccChannels && !c.found; ++k) {
    const std::string name = "SCC channel " + std::to_string(k) + " ";
    const SccVoice& a = s.scc[k];
    const SccVoice& b = m.scc[k];
    c.value(t, name + "volume", a.volume, b.volume);
    c.text(t, name + "sample", sample_text(a.sample), sample_text(b.sample));
    // A silent channel needs no equal period or waveform. The song's volume is enough to test, as
    // a differing module volume has already been recorded.
    if (a.volume == 0) continue;
    c.value(t, name + "period", a.period, b.period);
    // While a sample plays, its number has been compared and the frame is not.
    if (a.sample == kNoSample && b.sample == kNoSample) {
      c.text(t, name + "waveform", wave_text(song_waves, a.wave), wave_text(module_waves, b.wave));
    }
  }
  bool noise_heard = false, envelope_used = false;
  for (int k = 0; k < kToneChannels && !c.found; ++k) {
    const std::string name = std::string("PSG channel ") + char('A' + k) + " ";
    const ToneVoice& a = s.tone[k];
    const ToneVoice& b = m.tone[k];
    c.value(t, name + "volume", a.volume, b.volume);
    if (a.volume == 0) continue;
    c.value(t, name + "mixer", a.mixer, b.mixer);
    // The tone period matters only with tone switched on (bit 0). Noise and envelope periods are
    // shared, so the loop just notes whether a sounding channel uses them.
    if (a.mixer & 1) c.value(t, name + "tone period", a.period, b.period);
    noise_heard = noise_heard || (a.mixer & 2) != 0;
    // Volume 16 hands the channel's level to the envelope generator.
    envelope_used = envelope_used || a.volume == 16;
  }
  if (c.found) return;
  if (noise_heard) c.value(t, "PSG noise period", s.noise_period, m.noise_period);
  c.value(t, "marker", s.marker, m.marker);
  if (envelope_used) c.value(t, "PSG envelope period", s.envelope_period, m.envelope_period);
  c.value(t, "PSG envelope shape write", s.shape_written, m.shape_written);
  // The short envelope code has three bits for the shape (b >> 5 in EnvelopePlayer), so a shape of
  // 0Dh would come back as 5; bit 3 is therefore left out on both sides.
  if (s.shape_written) c.value(t, "PSG envelope shape", s.shape & 7u, m.shape & 7u);
}

// Finds the last position starting at or before `tick`, relying on ascending starts. With starts
// 0, 16 and 48, tick 20 gives position 1 and first = 16. Without such a position the result is -1
// and first is 0.
int32_t position_of(const SongStreams& song, uint32_t tick, uint32_t& first) {
  int32_t p = -1;
  first = 0;
  for (std::size_t i = 0; i < song.position_ticks.size() && song.position_ticks[i] <= tick; ++i) {
    p = int32_t(i);
    first = song.position_ticks[i];
  }
  return p;
}

}  // namespace

std::optional<Difference> compare_song_streams(const SongStreams& song, const SongStreams& module) {
  Comparer c;
  const std::size_t ticks = std::min(song.ticks.size(), module.ticks.size());
  const std::size_t positions = std::min(song.position_ticks.size(), module.position_ticks.size());
  // The first position whose start differs; ticks before it are compared first.
  uint32_t limit = uint32_t(ticks);
  for (std::size_t p = 0; p < positions; ++p) {
    if (song.position_ticks[p] != module.position_ticks[p]) {
      // From here on the two sides are shifted against each other, and tick values would differ
      // merely for that reason. If position 4 starts at 64 in the song and 60 in the module, ticks
      // 0 to 59 are compared and then the start itself is reported.
      limit = std::min(limit, std::min(song.position_ticks[p], module.position_ticks[p]));
      break;
    }
  }
  for (uint32_t t = 0; t < limit && !c.found; ++t) {
    compare_tick(c, t, song.ticks[t], module.ticks[t], song.waves, module.waves);
  }
  if (!c.found) {
    for (std::size_t p = 0; p < positions && !c.found; ++p) {
      c.value(song.position_ticks[p], "start of position " + std::to_string(p),
              song.position_ticks[p], module.position_ticks[p]);
    }
  }
  if (!c.found) {
    c.value(uint32_t(ticks), "number of positions", uint32_t(song.position_ticks.size()),
            uint32_t(module.position_ticks.size()));
  }
  if (!c.found) {
    // Reached only when the positions agree, so a difference here lies in the length of the last
    // one.
    c.value(uint32_t(ticks), "number of ticks", uint32_t(song.ticks.size()),
            uint32_t(module.ticks.size()));
  }
  if (!c.found) {
    c.value(uint32_t(ticks), "loop position", song.loop_position, module.loop_position);
  }
  if (c.found) {
    Difference& d = *c.found;
    uint32_t first = 0;
    // The position is looked up in the song's table, also for differences placed one past the last
    // common tick.
    d.position = position_of(song, d.tick, first);
    d.position_tick = d.tick - first;
  }
  return c.found;
}

std::optional<Difference> compare_effect_streams(const EffectStreams& song,
                                                 const EffectStreams& module) {
  for (const bool scc : {true, false}) {
    const auto& a = scc ? song.scc : song.psg;
    const auto& b = scc ? module.scc : module.psg;
    Comparer c;
    // Differing counts end the comparison, because the loop below indexes both lists up to the
    // song's count.
    if (c.value(0, scc ? "number of SCC effects" : "number of PSG effects", uint32_t(a.size()),
                uint32_t(b.size()))) {
      return c.found;
    }
    for (std::size_t j = 0; j < a.size(); ++j) {
      const auto& sa = a[j].ticks;
      const auto& sb = b[j].ticks;
      const std::size_t n = std::min(sa.size(), sb.size());
      for (uint32_t t = 0; t < n && !c.found; ++t) {
        const EffectTick& x = sa[t];
        const EffectTick& y = sb[t];
        c.value(t, "volume", x.volume, y.volume);
        c.value(t, "marker", x.marker, y.marker);
        if (scc) {
          // Unlike in a song, the period is compared in silent ticks too; only the waveform
          // depends on the volume.
          c.value(t, "period", x.period, y.period);
          if (x.volume != 0) {
            c.text(t, "waveform", wave_text(song.waves, x.wave), wave_text(module.waves, y.wave));
          }
          continue;
        }
        c.value(t, "tone on", x.tone_on, y.tone_on);
        if (x.tone_on) c.value(t, "tone period", x.period, y.period);
        c.value(t, "noise on", x.noise_on, y.noise_on);
        if (x.noise_on) c.value(t, "noise period", x.noise_period, y.noise_period);
        if (x.envelope_on) {
          c.value(t, "envelope period", x.envelope_period, y.envelope_period);
          c.value(t, "envelope shape", x.shape, y.shape);
        }
      }
      // A differing length is reported at the first tick that one side lacks, and only if all
      // common ticks agree.
      if (!c.found)
        c.value(uint32_t(n), "number of ticks", uint32_t(sa.size()), uint32_t(sb.size()));
      if (c.found) {
        char label[8];
        // The label is the kind's prefix and the index in hex: SCC effect 10 becomes "nc0A".
        std::snprintf(label, sizeof label, "%s%02X", scc ? "nc" : "ny", unsigned(j));
        c.found->effect = label;
        c.found->position = a[j].position;
        return c.found;
      }
    }
  }
  return std::nullopt;
}

// A set effect name selects the first form. A song difference reads like "Tick 20 (position 1,
// tick 4): SCC channel 0 period: song 1A0h, module 1A1h".
std::string describe(const Difference& d) {
  std::string where;
  if (!d.effect.empty()) {
    where = "Effect " + d.effect + " (position " + std::to_string(d.position) + "), tick " +
            std::to_string(d.tick);
  } else {
    where = "Tick " + std::to_string(d.tick) + " (position " + std::to_string(d.position) +
            ", tick " + std::to_string(d.position_tick) + ")";
  }
  return where + ": " + d.what + ": song " + d.song_value + ", module " + d.module_value;
}

}  // namespace convzbl
