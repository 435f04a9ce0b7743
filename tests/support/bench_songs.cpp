#include "support/bench_songs.h"

#include <algorithm>
#include <random>

#include "demos/first_light_song.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

constexpr int kPositions = kBusyPositions;
constexpr int kPatterns = 48;
constexpr int kRowsPerPattern = 68;  // events reach row 63; the last rows let macros run
static_assert(kBusyTicksPerPosition == kRowsPerPattern * 15);

// SCC field mask bits, in the order their bytes follow.
constexpr uint8_t kCommand = 0x80, kParam1 = 0x40, kParam2 = 0x20, kNote = 0x10, kArp = 0x08,
                  kSlide = 0x04, kVolumeMacro = 0x02, kVolume = 0x01;
constexpr uint8_t kPsgInstrument = 0x80;
constexpr uint8_t kLegato = 0x80;
constexpr uint8_t kPlaySample = 0x7F;

uint8_t note_between(std::mt19937& random, int low, int high) {
  return uint8_t(low + int(random() % uint32_t(high - low + 1)));
}

// SCC channels 0-3: a note every three rows (staggered per channel), switching among the
// demo's three instruments, with portamento, vibrato, arpeggios and now and then a
// waveform-effect command in the event.
Track scc_track(std::mt19937& random, int channel) {
  Track track;
  const int instrument = channel % 3;
  track.push_back(masked_event(channel % 3, kCommand | kNote | kVolume,
                               {uint8_t(2 * instrument), note_between(random, 37, 56), 0x0F}));
  for (int row = 3 + channel % 3; row < 64; row += 3) {
    const uint8_t note = note_between(random, 25 + 12 * (channel % 2), 56 + 5 * (channel % 2));
    switch (random() % 8) {
      case 0:
      case 1:
      case 2:
        track.push_back(short_event(row, note));
        break;
      case 3:  // legato with a portamento from the previous note
        track.push_back(masked_event(row, kNote | kSlide, {uint8_t(kLegato | note), 0x32}));
        break;
      case 4:  // vibrato and an arpeggio on a new note
        track.push_back(masked_event(row, kNote | kArp | kSlide | kVolume,
                                     {note, 0x01, 0x08, uint8_t(10 + random() % 6)}));
        break;
      case 5: {  // a waveform effect of a bank waveform: mix, amplify, warp, quantize, multiply
        static constexpr uint8_t kEffects[] = {0x31, 0x03, 0x15, 0x07, 0x0B};
        const uint8_t effect = kEffects[random() % 5];
        const uint8_t amount = uint8_t(effect == 0x31 ? random() % 8 : 4 + 3 * (random() % 4));
        const uint8_t source = uint8_t(1 + random() % 8);
        track.push_back(masked_event(row,
                                     kCommand | kParam1 | kParam2 | kNote | kVolumeMacro | kVolume,
                                     {effect, amount, source, note, 0x01, 0x0F}));
        break;
      }
      default:  // change instrument
        track.push_back(masked_event(row, kCommand | kNote | kVolume,
                                     {uint8_t(2 * (random() % 3)), note, 0x0C}));
        break;
    }
  }
  return track;
}

// SCC channel 4: the kit's drum and pad samples in turn, a bass note between them.
Track sample_track(std::mt19937& random) {
  Track track;
  for (int row = 0; row < 64; row += 4) {
    if (row % 8 == 0) {
      const uint8_t sample = uint8_t(0x02 + (row / 8) % 2);
      track.push_back(masked_event(row, kCommand | kParam1 | kParam2 | kNote | kVolume,
                                   {kPlaySample, uint8_t(random() % 2), sample, 49, 0x0F}));
    } else {
      track.push_back(masked_event(row, kCommand | kNote | kVolume,
                                   {0x02, note_between(random, 25, 37), 0x0C}));
    }
  }
  return track;
}

// PSG tone channels: a note every two rows with the tone, noise and envelope instruments,
// now and then a slide.
Track tone_track(std::mt19937& random, int channel) {
  Track track;
  track.push_back(masked_event(channel, kPsgInstrument | kNote | kVolume,
                               {uint8_t(2 * channel), note_between(random, 37, 61), 0x0D}));
  for (int row = 2 + channel; row < 64; row += 2) {
    const uint8_t note = note_between(random, 25 + 12 * channel, 49 + 12 * channel);
    switch (random() % 6) {
      case 0:
      case 1:
        track.push_back(short_event(row, note));
        break;
      case 2:
        track.push_back(masked_event(row, kSlide, {0x19}));
        break;
      case 3:
        track.push_back(masked_event(row, kPsgInstrument | kNote | kVolumeMacro | kVolume,
                                     {0x02, note, uint8_t(random() % 2), 0x0B}));
        break;
      default:
        track.push_back(masked_event(row, kPsgInstrument | kNote | kVolume,
                                     {uint8_t(2 * (random() % 3)), note, 0x0C}));
        break;
    }
  }
  return track;
}

Pattern busy_pattern(int number) {
  std::mt19937 random(uint32_t(1000 + number));
  Pattern pattern;
  pattern.row_count = kRowsPerPattern;
  for (int ch = 0; ch < 4; ++ch) pattern.tracks[ch] = scc_track(random, ch);
  pattern.tracks[4] = sample_track(random);
  for (int ch = 0; ch < 3; ++ch) pattern.tracks[5 + ch] = tone_track(random, ch);
  for (int row = 0; row < 64; row += 4) {
    pattern.tracks[8].push_back(row % 8 == 0 ? masked_event(row, 0x40, {uint8_t(random() % 32)})
                                             : short_event(row, 0x00));
  }
  for (int row = 0; row < 64; row += 8) {
    pattern.tracks[9].push_back(
        row % 16 == 0 ? masked_event(row, 0x60, {uint8_t(random() % 4), uint8_t(random())})
                      : short_event(row, 0x00));
  }
  pattern.tracks[19] = {short_event(0, uint8_t(1 + number % 15))};
  return pattern;
}

}  // namespace

// The demo's instruments, macros and waveforms; the patterns and positions are this file's.
SongDescription busy_song(int positions) {
  SongDescription song = first_light_song();
  song.title = "long and busy";
  song.speed = 0xFF;
  for (int w = 5; w < 8; ++w) song.waveform(w) = ramp_waveform(-100 + 20 * w, 3 + 2 * w);
  song.patterns.clear();
  for (int p = 0; p < kPatterns; ++p) song.pattern(p) = busy_pattern(p);
  // Mostly in order with returns to earlier patterns, as songs repeat their sections.
  song.positions.resize(kPositions);
  for (int p = 0; p < positions; ++p) {
    song.positions[p] = uint8_t(p % 3 == 2 ? (p * 7) % kPatterns : (p / 3 * 2 + p % 3) % kPatterns);
  }
  song.start_position = 0;
  song.restart_position = 0;
  song.stop_position = uint8_t(positions - 1);
  song.loop_end_position = uint8_t(positions - 1);
  return song;
}

SongDescription cycling_song(int positions) {
  SongDescription song = busy_song(positions);
  song.title = "two patterns";
  song.patterns.erase(song.patterns.upper_bound(1), song.patterns.end());
  for (int p = 0; p < positions; ++p) song.positions[p] = uint8_t(p % 2);
  return song;
}

int cycling_positions_for(uint32_t ticks) {
  const uint32_t positions = (ticks + kBusyTicksPerPosition / 2) / kBusyTicksPerPosition;
  return int(std::clamp<uint32_t>(positions, 1, kBusyPositions));
}

// Sixteen pairs of bank waveforms, each phase-mixed in 32 steps: 512 distinct waveforms.
// Channel 0 meets each pair's steps in order (its notes restart the macro, so it asks for no
// change itself) and then falls silent; channel 4 runs through them 15 steps at a time under
// one macro, so nearly every step is a jump that the wave optimisation turns into a +1 step,
// one renumbering pass after another. Channels 1-3 stay silent but are scanned every pass.
SongDescription reordering_song() {
  SongDescription song;
  song.title = "wave order";
  song.speed = 0x44;
  for (int w = 0; w < 8; ++w) song.waveform(w) = ramp_waveform(-120 + 17 * w, 3 + 5 * w);
  song.macro(0, 0) = row_macro({{0x05, 0x02, 0x00}}, 0xFD);  // phase mix, step 1
  song.macro(0, 4) = row_macro({{0x05, 0x10, 0x00}}, 0xFD);  // phase mix, step 15
  song.macro(3, 0) = byte_macro({0x1E}, 0xFF);
  constexpr int kPairs = 16;
  for (int p = 0; p < kPairs; ++p) {
    Pattern& pattern = song.pattern(p);
    pattern.row_count = 255;  // 1020 ticks at speed 0x44
    const uint8_t a = uint8_t(p % 8), b = uint8_t((p / 8 + p + 1) % 8);
    const uint8_t fields = kCommand | kParam1 | kParam2 | kNote | kVolumeMacro | kVolume;
    // Events of one row take effect on consecutive ticks: 62 notes, one a tick, then off.
    Track& first = pattern.tracks[0];
    first = {masked_event(0, fields, {0x00, a, uint8_t(b + 1), 49, 0x00, 0x0F})};
    for (int n = 1; n < 63; ++n) first.push_back(short_event(0, 49));
    first.push_back(short_event(0, 0));
    pattern.tracks[4] = {masked_event(0, fields, {0x08, a, uint8_t(b + 1), 49, 0x00, 0x0F})};
  }
  song.positions.resize(kReorderingPositions);
  for (int p = 0; p < kReorderingPositions; ++p) song.positions[p] = uint8_t(p % kPairs);
  song.stop_position = kReorderingPositions - 1;
  song.loop_end_position = kReorderingPositions - 1;
  return song;
}

}  // namespace convzbl::testing
