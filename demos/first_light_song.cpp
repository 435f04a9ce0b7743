#include "demos/first_light_song.h"

#include <cmath>
#include <numbers>

#include "demos/waveform_shapes.h"

namespace convzbl::demos {

namespace {

// Note numbers: C-0 is 1, so C-n is 12 * n + 1.
constexpr uint8_t C2 = 25, F2 = 30, G2 = 32, C3 = 37, E3 = 41, G3 = 44, A3 = 46;
constexpr uint8_t C4 = 49, D4 = 51, E4 = 53, G4 = 56, A4 = 58, C5 = 61;
constexpr uint8_t kLegato = 0x80;

// SCC field mask bits, in the order the fields follow.
constexpr uint8_t kCommand = 0x80, kParam1 = 0x40, kParam2 = 0x20, kNote = 0x10, kArp = 0x08,
                  kSlide = 0x04, kVolumeMacro = 0x02, kVolume = 0x01;
// PSG instrument field: an even value selects instrument (value / 2).
constexpr uint8_t kPsgInstrument = 0x80;

WaveformBytes sine_wave() {
  WaveformBytes wave{};
  for (int i = 0; i < 32; ++i)
    wave[i] = signed_sample(120 * std::sin(i * 2 * std::numbers::pi / 32));
  return wave;
}

// An instrument-style drum: a falling, roughening tone, one frame per tick.
Bytes drum_sample() {
  Bytes frames;
  for (int frame = 0; frame < 12; ++frame) {
    WaveformBytes wave{};
    const double amplitude = 120.0 * (12 - frame) / 12;
    for (int i = 0; i < 32; ++i) {
      const double grit = ((i * 7 + frame * 3) % 5 - 2) * frame * 2.0;
      wave[i] = signed_sample(
          amplitude * std::sin(i * 2 * std::numbers::pi / 32 * (1 + frame / 4)) + grit);
    }
    const Bytes data = data_frame(1024, wave);
    frames.insert(frames.end(), data.begin(), data.end());
  }
  const Bytes end = end_frame();
  frames.insert(frames.end(), end.begin(), end.end());
  return frames;
}

// A pad that loops over its last two frames for as long as the note lasts.
Bytes pad_sample() {
  const WaveformBytes bright = ramp_waveform(-128, 8);
  const WaveformBytes soft = triangle_wave();
  return sample({data_frame(1024, pulse_wave(16)), data_frame(1024, bright), data_frame(1024, soft),
                 loop_frame(-2 * kDataFrameBytes)});
}

void add_macros(SongDescription& song) {
  // SCC instrument 0: load waveform 1 (sources 0 and 1), then phase-mix them one step further
  // each tick.
  song.macro(0, 0) = row_macro({{0x00, 0x01, 0x02}, {0x05, 0x02, 0x00}}, 0xFD);
  // SCC instrument 1: load waveform 3, then alternate amplify and warp of it.
  song.macro(0, 1) = row_macro({{0x00, 0x03, 0x04}, {0x02, 0x05, 0x04}, {0x0B, 0x03, 0x04}}, 0xFA);
  // SCC instrument 2: wave speed 2 (9 ticks in 12) and the square, then sine and a narrow
  // pulse in turn.
  song.macro(0, 2) = row_macro({{0x10, 0x03, 0x02}, {0x00, 0x00, 0x01}, {0x00, 0x00, 0x05}}, 0xFA);
  // Major-chord arpeggio (entry 1; entry 0 stays absent so other notes are plain).
  song.macro(1, 1) = byte_macro({0, 4, 7}, 0xFD);
  // Vibrato: period +2, +2, 0, -2, -2, 0.
  song.macro(2, 1) = byte_macro({0x04, 0x04, 0x00, 0x05, 0x05, 0x00}, 0xFA);
  // SCC volume 0: a short attack down to level 12 and held; 1: a steady fade.
  song.macro(3, 0) = byte_macro({0x1E, 0x1C, 0x1A, 0x18}, 0xFF);
  song.macro(3, 1) = byte_macro({0x1F}, 0xFF);

  // PSG instrument 0: tone; 1: tone and noise for two ticks, then tone; 2: tone with the
  // hardware envelope (ratio 2, triangle shape written once).
  song.macro(4, 0) = row_macro({{0x02, 0x00, 0x00}}, 0xFD);
  song.macro(4, 1) = row_macro({{0x04, 0x00, 0x00}, {0x04, 0x00, 0x00}, {0x02, 0x00, 0x00}}, 0xFD);
  song.macro(4, 2) = row_macro({{0x06, 0x03, 0x0F}, {0x06, 0x00, 0x00}}, 0xFD);
  // PSG volume 0: level 13 held; 1: a quick decay for the noise hits.
  song.macro(7, 0) = byte_macro({0x1E, 0x1C, 0x1A}, 0xFF);
  song.macro(7, 1) = byte_macro({0x1E, 0x1B}, 0xFF);
  // Noise: up by 3, then down by 3, alternating.
  song.macro(8, 0) = byte_macro({0x0C, 0x0E}, 0xFE);
  // Envelope period: a slow rise by 8 per tick.
  song.macro(9, 0) = row_macro({{0x01, 0x00, 0x08}}, 0xFD);
}

void add_waveforms(SongDescription& song) {
  song.waveform(0) = sine_wave();
  song.waveform(1) = pulse_wave(16);
  song.waveform(2) = ramp_waveform(-128, 8);
  song.waveform(3) = triangle_wave();
  song.waveform(4) = pulse_wave(6);
}

// Pattern 0, the opening: lead, bass, arpeggio, an effect voice, a drum sample and PSG.
Pattern opening() {
  Pattern p;
  p.row_count = 16;
  p.tracks[0] = {masked_event(0, kCommand | kNote | kVolume, {0x00, C4, 0x0F}), short_event(4, E4),
                 short_event(8, G4),
                 // Legato C-4 with a slide: a portamento back down from G-4.
                 masked_event(12, kNote | kSlide, {uint8_t(kLegato | C4), 0x32})};
  p.tracks[1] = {masked_event(0, kCommand | kNote | kVolume, {0x02, C2, 0x0C}), short_event(8, F2),
                 delayed_event(14, 50, kNote, {G2})};
  p.tracks[2] = {masked_event(0, kCommand | kNote | kArp | kVolume, {0x00, C3, 0x01, 0x0A}),
                 short_event(8, A3)};
  // An effect command in the event: mix of waveforms 2 and 3 in mode 3, with the fading
  // volume macro.
  p.tracks[3] = {masked_event(2, kCommand | kParam1 | kParam2 | kNote | kVolumeMacro | kVolume,
                              {0x31, 0x02, 0x04, G3, 0x01, 0x0F})};
  // Play sample 0 at speed 1 on C-4, the sample's own pitch; again on row 8.
  p.tracks[4] = {
      masked_event(0, kCommand | kParam1 | kParam2 | kNote | kVolume, {0x7F, 0x00, 0x02, C4, 0x0F}),
      masked_event(8, kCommand | kParam1 | kParam2 | kNote, {0x7F, 0x00, 0x02, C4})};
  p.tracks[5] = {masked_event(0, kPsgInstrument | kNote | kVolume, {0x00, C3, 0x0D}),
                 short_event(8, E3)};
  p.tracks[6] = {
      masked_event(2, kPsgInstrument | kNote | kVolumeMacro | kVolume, {0x02, C5, 0x01, 0x0B}),
      short_event(6, C5), short_event(10, C5), short_event(14, C5)};
  p.tracks[8] = {masked_event(0, 0x40, {0x05}), short_event(4, 0x00)};
  p.tracks[9] = {masked_event(0, 0x60, {0x01, 0x80})};
  p.tracks[19] = {short_event(0, 0x01)};  // marker 1: the song starts
  return p;
}

// Pattern 1, the loop body: instrument 1 lead with vibrato, the looping pad sample, the PSG
// envelope bass with a slide.
Pattern loop_body() {
  Pattern p;
  p.row_count = 16;
  p.tracks[0] = {masked_event(0, kCommand | kNote | kSlide | kVolume, {0x02, A4, 0x08, 0x0E}),
                 short_event(6, G4), short_event(10, E4), short_event(14, D4)};
  p.tracks[1] = {masked_event(0, kCommand | kNote | kVolume, {0x04, F2, 0x0C}), short_event(8, G2)};
  p.tracks[2] = {masked_event(0, kCommand | kNote | kArp | kVolume, {0x00, F2 + 12, 0x01, 0x09}),
                 short_event(8, G2 + 12)};
  p.tracks[4] = {
      masked_event(0, kCommand | kParam1 | kParam2 | kNote | kVolume, {0x7F, 0x01, 0x03, C4, 0x0C}),
      short_event(12, 0x00)};
  p.tracks[5] = {masked_event(0, kPsgInstrument | kNote | kVolume, {0x00, A3, 0x0C})};
  p.tracks[7] = {masked_event(0, kPsgInstrument | kNote | kVolume, {0x04, C2, 0x0F}),
                 masked_event(8, kSlide, {0x19})};
  p.tracks[8] = {short_event(0, 0x00)};
  return p;
}

// Pattern 2, the turnaround: a speed change half way and marker 2 at its end.
Pattern turnaround() {
  Pattern p;
  p.row_count = 16;
  p.tracks[0] = {masked_event(0, kCommand | kNote | kVolume, {0x00, G4, 0x0F}),
                 short_event(8, 0x00)};
  p.tracks[1] = {masked_event(0, kCommand | kNote | kVolume, {0x02, G2, 0x0C})};
  p.tracks[4] = {masked_event(4, kCommand | kParam1 | kParam2 | kNote | kVolume,
                              {0x7F, 0x00, 0x02, C4, 0x0F})};
  p.tracks[6] = {
      masked_event(0, kPsgInstrument | kNote | kVolumeMacro | kVolume, {0x02, C5, 0x01, 0x0B}),
      short_event(4, C5), short_event(8, C5), short_event(10, C5), short_event(12, C5)};
  p.tracks[9] = {short_event(0, 0x00)};  // the envelope period starts rising
  p.tracks[19] = {short_event(8, 0x33), short_event(15, 0x02)};
  return p;
}

}  // namespace

SongDescription first_light_song() {
  SongDescription song;
  song.title = "convzbl demo: first light";
  song.speed = 0x44;
  song.positions = {0, 1, 0, 2};
  song.start_position = 0;
  song.restart_position = 1;
  song.loop_end_position = 3;
  song.stop_position = 3;
  song.pattern(0) = opening();
  song.pattern(1) = loop_body();
  song.pattern(2) = turnaround();
  add_macros(song);
  add_waveforms(song);
  return song;
}

KitDescription first_light_kit() {
  KitDescription kit;
  kit.samples = {drum_sample(), pad_sample()};
  return kit;
}

}  // namespace convzbl::demos
