/*
 * Builds a song, a kit and an argument list from one stream of pseudo-random numbers. random_song
 * owns the Dice and hands it by reference to the helpers, which fill macros, tracks and samples in
 * turn. Since they share that engine, adding, dropping or moving a draw changes what comes after
 * it for the same seed. Sizes are settled before what refers to them: the sample count before the
 * SCC events that play samples, the pattern count before the position list.
 */
#include "support/random_song.h"

#include <algorithm>
#include <random>
#include <set>

namespace convzbl::testing {

using namespace convzbl::demos;

namespace {

// Takes remainders of the raw mt19937 output, which the C++ standard fixes, instead of using
// std::uniform_int_distribution, whose results may differ between standard libraries.
class Dice {
 public:
  explicit Dice(uint32_t seed) : engine_(seed) {}
  // Needs high >= low: between(0, -1) would make the span 0 and divide by zero. For between(1, 6)
  // the remainder is 0 to 5, and adding low gives 1 to 6.
  int between(int low, int high) {  // inclusive
    return low + int(engine_() % uint32_t(high - low + 1));
  }
  bool chance(int percent) { return between(1, 100) <= percent; }
  uint8_t byte() { return uint8_t(engine_()); }
  template <typename T>
  T pick(std::initializer_list<T> values) {
    return *(values.begin() + between(0, int(values.size()) - 1));
  }

 private:
  std::mt19937 engine_;
};

constexpr int kPresentEntries = 4;  // events mostly select entries 0-3; others are absent

// A jump at the end of n rows of `row` bytes: back to the first row, or hold the last.
uint8_t closing_jump(Dice& d, int rows, int row_bytes) {
  // The jump is a negative distance kept in a byte: three rows of 3 bytes give 256 - 9 = 247,
  // which is -9, and holding the last row gives 253, which is -3. Callers pass at least one row;
  // zero rows would wrap to a jump of 0.
  return d.chance(50) ? uint8_t(256 - rows * row_bytes) : uint8_t(256 - row_bytes);
}

// SCC instrument rows: waveform loads, the ten effects, and the control rows.
std::array<uint8_t, 3> wave_macro_row(Dice& d) {
  switch (d.between(0, 3)) {
    case 0:
      return {0, uint8_t(d.between(0, 17)), uint8_t(d.between(0, 17) | (d.chance(20) ? 0x80 : 0))};
    case 1:
    case 2: {  // effect kinds 0-6 with a sub-parameter
      const int kind = d.between(0, 6);
      const int sub = d.between(0, 4);
      // Less 1, the first byte holds the kind in its low three bits and the sub-parameter above
      // them: kind 5 with sub 2 gives 22, and 21 is 2 * 8 + 5. The added 1 keeps 0 for waveform
      // loads, and kind 7 is left to the control rows below.
      return {uint8_t(1 + kind + 8 * sub), uint8_t(d.between(0, 20)),
              uint8_t(d.between(0, 18) | (d.chance(20) ? 0x80 : 0))};
    }
    default: {  // control rows 0-7
      const int number = d.between(0, 7);
      return {uint8_t(1 + 7 + 8 * number), uint8_t(d.between(0, 9)), uint8_t(d.between(0, 17))};
    }
  }
}

void add_macros(Dice& d, SongDescription& song) {
  for (int entry = 0; entry < kPresentEntries; ++entry) {
    const bool free_running = d.chance(20);
    std::vector<std::array<uint8_t, 3>> rows;
    const int wave_rows = d.between(1, 6);
    for (int r = 0; r < wave_rows; ++r) rows.push_back(wave_macro_row(d));
    song.macro(0, entry) = row_macro(rows, closing_jump(d, wave_rows, 3), free_running);

    const auto one_byte = [&](int type, int low, int high) {
      Bytes values;
      const int n = d.between(1, 8);
      for (int r = 0; r < n; ++r) values.push_back(uint8_t(d.between(low, high)));
      song.macro(type, entry) = byte_macro(values, closing_jump(d, n, 1), d.chance(20));
    };
    one_byte(1, 0, 127);  // note offsets, negative ones included
    one_byte(2, 0, 60);   // period offsets
    one_byte(3, 0, 31);   // volume levels with decay bits
    one_byte(5, 0, 127);
    one_byte(6, 0, 60);
    one_byte(7, 0, 31);
    one_byte(8, 0, 127);  // noise steps

    std::vector<std::array<uint8_t, 3>> psg_rows;
    const int psg_count = d.between(1, 4);
    for (int r = 0; r < psg_count; ++r) {
      psg_rows.push_back(
          {uint8_t(d.between(0, 8)), uint8_t(d.between(0, 20)), uint8_t(d.between(0, 20))});
    }
    song.macro(4, entry) = row_macro(psg_rows, closing_jump(d, psg_count, 3), d.chance(20));

    std::vector<std::array<uint8_t, 3>> am_rows;
    const int am_count = d.between(1, 3);
    for (int r = 0; r < am_count; ++r) {
      am_rows.push_back({uint8_t(d.between(0, 3)), 0, uint8_t(d.between(0, 40))});
    }
    song.macro(9, entry) = row_macro(am_rows, closing_jump(d, am_count, 3), d.chance(20));
  }
}

uint8_t note(Dice& d) {
  if (d.chance(8)) return 0;                                        // note off
  // The note takes the low seven bits and legato the top one, so 49 with legato is 0x31 | 0x80 =
  // 0xB1. Note off has already returned and never carries the legato bit.
  const uint8_t n = uint8_t(d.chance(30) ? 49 : d.between(1, 96));  // 49: C-4, samples' own pitch
  return uint8_t(n | (d.chance(15) ? 0x80 : 0));                    // legato
}

// The fields of mask bits 4-0, which SCC and tone columns draw alike (note, arpeggio entry,
// slide byte, volume macro entry, volume), and the event's form: now and then delayed.
Event with_low_fields(Dice& d, int row, uint8_t mask, Bytes& fields) {
  // Fields go in from the highest mask bit to the lowest, so the caller must already have pushed
  // those of bits 7-5.
  if (mask & 0x10) fields.push_back(note(d));
  if (mask & 0x08) fields.push_back(uint8_t(d.between(0, kPresentEntries)));
  if (mask & 0x04) fields.push_back(d.byte());
  if (mask & 0x02) fields.push_back(uint8_t(d.between(0, kPresentEntries)));
  if (mask & 0x01) fields.push_back(uint8_t(d.between(0, 15)));
  if (d.chance(15)) return delayed_event(row, uint8_t(d.between(0, 4)), mask, fields);
  return masked_event(row, mask, fields);
}

Event scc_event(Dice& d, int row, int samples) {
  if (d.chance(35)) return short_event(row, note(d));
  // Forcing bit 4 half the time on top of a random byte puts a note in about three quarters of the
  // masked events.
  uint8_t mask = d.byte() | (d.chance(50) ? 0x10 : 0);
  uint8_t command = 0;
  if (mask & 0x80) {
    switch (d.between(0, 4)) {
      case 0:
        // Instruments use even command bytes, effects and controls odd ones: entry 3 is stored as
        // 6, and 8 names the absent entry 4.
        command = uint8_t(2 * d.between(0, kPresentEntries));  // instrument, sometimes absent
        break;
      case 1:
      case 2:  // waveform effects 0-6
        // Effect 5 with 3 in the upper nibble gives 0x30 | 0x0A | 1 = 0x3B. Kind 7 is not drawn,
        // as it would make the low nibble 0xF, the mark of the control commands.
        command = uint8_t((d.between(0, 15) << 4) | (d.between(0, 6) << 1) | 1);
        break;
      case 3:  // control commands 0-6
        // Stops at 6 because 7 would give 0x7F, the play sample command.
        command = uint8_t((d.between(0, 6) << 4) | 0x0F);
        break;
      default:
        // Without samples this falls back to control command 0, so the field below never draws a
        // sample number from an empty range.
        command = samples > 0 ? 0x7F : 0x0F;  // play sample
        break;
    }
  }
  Bytes fields;
  fields.reserve(8);
  if (mask & 0x80) fields.push_back(command);
  if (mask & 0x40) {
    // When bit 7 of the mask is clear, command is still 0 and the plain 0-20 range applies.
    fields.push_back(command == 0x7F ? uint8_t(d.between(0, samples - 1))
                                     : uint8_t(d.between(0, 20)));
  }
  if (mask & 0x20) {
    fields.push_back(uint8_t(d.between(0, 18) | (d.chance(25) ? 0x80 : 0)));
  }
  return with_low_fields(d, row, mask, fields);
}

Event tone_event(Dice& d, int row) {
  if (d.chance(35)) return short_event(row, note(d));
  const uint8_t mask = d.byte() | (d.chance(50) ? 0x10 : 0);
  Bytes fields;
  fields.reserve(8);
  if (mask & 0x80) fields.push_back(uint8_t(d.between(0, 2 * kPresentEntries + 1)));
  // Bits 7 and 3 are drawn apart from the low three bits: both set with a 5 gives 0x80 | 8 | 5 =
  // 0x8D.
  if (mask & 0x40)
    fields.push_back(uint8_t((d.chance(25) ? 0x80 : 0) | (d.chance(30) ? 8 : 0) | d.between(0, 7)));
  if (mask & 0x20) fields.push_back(uint8_t(d.between(0, 15) | (d.chance(20) ? 0x80 : 0)));
  return with_low_fields(d, row, mask, fields);
}

Event noise_event(Dice& d, int row) {
  if (d.chance(40)) return short_event(row, uint8_t(d.between(0, 18)));
  // Only bits 7 and 6 bring fields here; mask 0 makes a masked event without fields.
  const uint8_t mask = uint8_t(d.pick<int>({0x80, 0x40, 0xC0, 0x00}));
  Bytes fields;
  fields.reserve(8);
  if (mask & 0x80) fields.push_back(uint8_t(d.between(0, 18)));
  if (mask & 0x40) fields.push_back(uint8_t(d.between(0, 40)));
  return masked_event(row, mask, fields);
}

Event envelope_event(Dice& d, int row) {
  if (d.chance(30)) return short_event(row, uint8_t(d.between(0, 18)));
  const uint8_t mask = uint8_t(d.pick<int>({0x80, 0x40, 0x60, 0x20, 0xC0, 0xE0}));
  Bytes fields;
  fields.reserve(8);
  if (mask & 0x80) fields.push_back(uint8_t(d.between(0, 18)));
  if (mask & 0x40) fields.push_back(uint8_t(d.between(0, 3)));
  if (mask & 0x20) fields.push_back(d.byte());
  return masked_event(row, mask, fields);
}

// Markers and speed changes whose nibbles are never 0, so every row ends.
Event control_event(Dice& d, int row) {
  // Values 1-15 leave the upper nibble 0; the other draw fills both nibbles, so 3 and 5 make 0x35.
  if (d.chance(60)) return short_event(row, uint8_t(d.between(1, 15)));
  return short_event(row, uint8_t((d.between(1, 6) << 4) | d.between(1, 6)));
}

template <typename MakeEvent>
Track track(Dice& d, int rows, int density, MakeEvent make) {
  Track t;
  // Rows are visited in ascending order with one draw each, so a track holds at most one event per
  // row, sorted by row. density is the percentage of rows that get one.
  for (int row = 0; row < std::min(rows, 64); ++row) {
    if (d.chance(density)) t.push_back(make(row));
  }
  return t;
}

KitDescription random_kit(Dice& d, int samples) {
  KitDescription kit;
  for (int s = 0; s < samples; ++s) {
    Bytes bytes;
    const int frames = d.between(1, 6);
    for (int f = 0; f < frames; ++f) {
      WaveformBytes wave;
      for (uint8_t& b : wave) b = d.byte();
      const Bytes frame = data_frame(uint16_t(d.between(256, 2047)), wave);
      bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    // The loop distance spans the data frames just written: three frames give -3 *
    // kDataFrameBytes. There is at least one frame, so it is never 0.
    const Bytes last = d.chance(50) ? end_frame() : loop_frame(-frames * kDataFrameBytes);
    bytes.insert(bytes.end(), last.begin(), last.end());
    kit.samples.push_back(bytes);
  }
  return kit;
}

std::string hex_digits(Dice& d, int samples) {
  std::string digits;
  for (int s = 0; s < samples; ++s) {
    // Gives a single digit only for samples 0-9; random_song passes at most 4. The result may be
    // empty, which leaves a bare -i or -o.
    if (d.chance(40)) digits += char('0' + s);
  }
  return digits;
}

}  // namespace

RandomSong random_song(uint32_t seed, RandomSongMode mode) {
  Dice d(seed);
  RandomSong r;
  SongDescription& song = r.song;
  song.title = "random " + std::to_string(seed);
  // Long positions pair 40-64 rows with sparse tracks (8 percent) and at most 3 positions; the
  // others pair 1-20 rows with dense tracks (40 percent) and up to 8 positions.
  const bool long_positions = d.chance(15);
  song.speed =
      uint8_t((d.between(1, long_positions ? 8 : 5) << 4) | d.between(1, long_positions ? 8 : 5));
  for (int w = 0; w < 16; ++w) {
    song.waveform(w) =
        d.chance(50) ? ramp_waveform(d.between(-128, 127), d.between(-9, 9)) : WaveformBytes{};
    // All zeros stands for "no ramp drawn", so a ramp that comes out as all zeros is replaced by
    // random bytes too.
    if (song.waveform(w) == WaveformBytes{}) {
      for (uint8_t& b : song.waveform(w)) b = d.byte();
    }
  }
  add_macros(d, song);

  const int samples = d.between(0, 4);
  const int patterns = d.between(1, 4);
  for (int p = 0; p < patterns; ++p) {
    Pattern& pattern = song.pattern(p);
    pattern.row_count = long_positions ? d.between(40, 64) : d.between(1, 20);
    const int rows = pattern.row_count;
    const int density = long_positions ? 8 : 40;
    for (int ch = 0; ch < 5; ++ch) {
      pattern.tracks[ch] =
          track(d, rows, density, [&](int row) { return scc_event(d, row, samples); });
    }
    for (int ch = 5; ch < 8; ++ch) {
      pattern.tracks[ch] = track(d, rows, density, [&](int row) { return tone_event(d, row); });
    }
    pattern.tracks[8] = track(d, rows, density / 2, [&](int row) { return noise_event(d, row); });
    pattern.tracks[9] =
        track(d, rows, density / 2, [&](int row) { return envelope_event(d, row); });
    pattern.tracks[19] = track(d, rows, 15, [&](int row) { return control_event(d, row); });
  }
  const int positions = d.between(1, long_positions ? 3 : 8);
  for (int p = 0; p < positions; ++p) song.positions.push_back(uint8_t(d.between(0, patterns - 1)));
  song.start_position = uint8_t(d.chance(20) ? d.between(0, positions - 1) : 0);
  song.stop_position = uint8_t(positions - 1);
  // 0xFF lies past the positions drawn here, which number at most 8. The restart position is drawn
  // separately and may be any position in the list.
  song.loop_end_position = uint8_t(d.chance(70) ? positions - 1 : 0xFF);
  song.restart_position = uint8_t(d.between(0, positions - 1));

  r.args = {"random.sng"};
  if (samples > 0) {
    r.kit = random_kit(d, samples);
    r.args.push_back("random.smp");
  }
  // Effects mode returns early, so -x is combined with -2 at most and never with the options drawn
  // below.
  if (mode == RandomSongMode::effects) {
    r.args.push_back("-x");
    if (d.chance(30)) r.args.push_back("-2");
    return r;
  }
  if (d.chance(30)) r.args.push_back("-2");
  if (d.chance(30)) r.args.push_back("-q");
  if (d.chance(30)) r.args.push_back("-m");
  if (d.chance(30)) {
    r.args.push_back(d.chance(30) ? "-v"
                                  : "-v" + std::to_string(d.between(0, 8)) +
                                        std::to_string(d.between(0, 8)));
  }
  // The sample count is tested first, so a song without a kit makes no draw here. Samples 0 and 2
  // give "-i02".
  if (samples > 0 && d.chance(30)) r.args.push_back("-i" + hex_digits(d, samples));
  if (samples > 0 && d.chance(30)) r.args.push_back("-o" + hex_digits(d, samples));
  return r;
}

}  // namespace convzbl::testing
