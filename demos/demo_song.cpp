#include "demos/demo_song.h"

#include <map>
#include <string>
#include <vector>

#include "demos/demo_sounds.h"
#include "demos/score.h"

namespace convzbl::demos {

namespace {

using namespace sounds;

// ---- Harmony -------------------------------------------------------------------------------

struct Chord {
  const char* root;  // in the bass octave
  char quality;      // 'm' minor, 'M' major
};

const Chord Am{"A-2", 'm'}, C{"C-2", 'M'}, Dm{"D-2", 'm'}, E{"E-2", 'M'}, Em{"E-2", 'm'},
    F{"F-2", 'M'}, G{"G-2", 'M'};

using Section = std::vector<Chord>;  // one chord a bar
const Section kThemeChords = {Am, F, C, G};
const Section kBridgeChords = {Dm, Em, F, G};
const Section kBridgeReturnChords = {F, G, Am, E};
const Section kTurnaroundChords = {F, G, E, E};

std::string note_name(int note) {
  static constexpr const char* kNames = "C-C#D-D#E-F-F#G-G#A-A#B-";
  return std::string(kNames + 2 * ((note - 1) % 12), 2) + char('0' + (note - 1) / 12);
}

// Bar templates, one token a row: R the chord's root, O an octave above it, X the chord
// arpeggiated two octaves up, T its third three octaves up.
constexpr const char* kBassGroove = "R . O . . R O . R . O . . R O .";
constexpr const char* kBassHalves = "R . . . . . . . R . . . O . . .";
constexpr const char* kBassWhole = "R . . . . . . . . . . . . . . .";
constexpr const char* kArpRhythm = "X . . X . . X . X . . X . . X .";
constexpr const char* kStabRhythm = ". . T . . . T . . . T . . . T .";
constexpr const char* kRest = ". . . . . . . . . . . . . . . .";

std::string chord_bar(const char* rhythm, const Chord& chord) {
  const int root = note_number(chord.root);
  const int third = root + (chord.quality == 'm' ? 3 : 4);
  std::string bar;
  for (const char* c = rhythm; *c != 0; ++c) {
    switch (*c) {
      case 'R':
        bar += note_name(root);
        break;
      case 'O':
        bar += note_name(root + 12);
        break;
      case 'X':
        bar += note_name(root + 24) + chord.quality;
        break;
      case 'T':
        bar += note_name(third + 36);
        break;
      default:
        bar += *c;
    }
  }
  return bar;
}

// The same rhythm over every chord of a section; a bar in `rhythms` replaces it for its chord.
std::string over_chords(const Section& chords, const std::vector<const char*>& rhythms) {
  std::vector<std::string> bars;
  for (std::size_t i = 0; i < chords.size(); ++i) {
    bars.push_back(chord_bar(rhythms[i < rhythms.size() ? i : rhythms.size() - 1], chords[i]));
  }
  return join_bars(bars);
}

// A note held for a whole bar.
std::string whole(const char* note) {
  return std::string(note) + " . . . . . . . . . . . . . . .";
}

// ---- Voices --------------------------------------------------------------------------------

const SccVoice kLeadVoice{.instrument = kLead,
                          .volume = 13,
                          .volume_macro = kLeadVolume,
                          .bend = kVibrato,
                          .portamento = 0x42};
const SccVoice kSoloVoice{.instrument = kSolo,
                          .volume = 12,
                          .volume_macro = kLeadVolume,
                          .bend = kVibrato,
                          .portamento = 0x42};
const SccVoice kBassVoice{.instrument = kBass, .volume = 13, .volume_macro = kBassPluck};
const SccVoice kArpVoice{.instrument = kOrgan,
                         .volume = 9,
                         .volume_macro = kArpPluck,
                         .chords = {{'m', kMinor}, {'M', kMajor}}};
const SccVoice kChimeVoice{.instrument = kChime,
                           .volume = 10,
                           .volume_macro = kChimeDecay,
                           .chords = {{'m', kMinor}, {'M', kMajor}}};
const SccVoice kPadVoice{.instrument = kPad, .volume = 10, .volume_macro = kSwell};
// Mix mode 3 of the triangle and the quarter pulse, computed once by the first note.
const SccVoice kMixedPadVoice{
    .effect = std::array<uint8_t, 3>{0x31, 0x03, 0x08}, .volume = 10, .volume_macro = kSwell};
// The sung pad, one frame every third tick, at the pitch of its notes.
const SccVoice kSungPadVoice{
    .sample = kVoiceSample, .sample_speed = 0x86, .volume = 12, .volume_macro = kSwell};
const SccVoice kDrumVoice{
    .sample = kDrumSample, .sample_speed = 0x02, .volume = 13, .volume_macro = kFull};
const PsgVoice kStabVoice{.instrument = kTone, .volume = 9, .volume_macro = kStab};
const PsgVoice kNoiseDrumVoice{.instrument = kHat,
                               .volume = 11,
                               .volume_macro = kHatDecay,
                               .sounds = {{'h', {kHat, kHatDecay}}, {'s', {kSnare, kSnareDecay}}}};
const PsgVoice kKickVoice{.instrument = kKick, .volume = 15, .arp = kKickDrop};

// ---- Drums ---------------------------------------------------------------------------------

// One bar of the drum grid, a character a row: x plays.
struct DrumBar {
  const char* kick;
  const char* snare;
  const char* hat;
};

const DrumBar kGroove{"x.......x..x....", "....x.......x...", "x.x.x.x.x.x.x.xx"};
const DrumBar kGrooveFill{"x.......x.x.....", "....x.......x.xx", "x.x.x.x.x.x....."};
const DrumBar kDrive{"x.......x..x....", "....x.......x...", "xxxxxxxxxxxxxxxx"};
const DrumBar kDriveFill{"x.......x.x.....", "....x.......xxxx", "xxxxxxxxxxxx...."};
const DrumBar kHalfTime{"x...............", "........x.......", "x...x...x...x..."};
const DrumBar kRoll{"x.......x.......", "..x.x.x.xxxxxxxx", "................"};
const DrumBar kHatsOnly{"................", "................", "x.x.x.x.x.x.x.x."};
const DrumBar kKickIn{"x.......x.......", "................", "x.x.x.x.x.x....."};
const DrumBar kNoDrums{"................", "................", "................"};

// The kit's drum on SCC 4, under the snare and as toms.
constexpr const char* kBackbeat = ". . . . C-4 . . . . . . . C-4 . . .";
constexpr const char* kBackbeatToms = ". . . . C-4 . . . . . . . G-4 . E-4 C-4";
constexpr const char* kFallingToms = ". . . . . . . . C-5 . A-4 . F-4 . D-4 .";
constexpr const char* kHalfTimeDrum = ". . . . . . . . C-4 . . . . . . .";
constexpr const char* kRollToms = "C-5 . . . A-4 . . . F-4 . . . D-4 . C-4 .";

constexpr uint8_t kNoiseOff = 0x10;
constexpr int kHatNoise = 1, kSnareNoise = 6;

// Kick on PSG C, hats and snares on PSG B with the noise column that tunes them.
void add_drums(Pattern& pattern, const std::vector<DrumBar>& bars) {
  std::string kicks, noise_drums;
  Track noise;
  bool hat_noise = false;
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    for (int step = 0; step < 16; ++step) {
      const int row = int(bar) * 16 + step;
      kicks += bars[bar].kick[step] == 'x' ? "C-3 " : ". ";
      if (bars[bar].snare[step] == 'x') {
        noise_drums += "A-3s ";
        noise.push_back(masked_event(row, 0xC0, {kSnareSweep, kSnareNoise}));
        hat_noise = false;
      } else if (bars[bar].hat[step] == 'x') {
        noise_drums += "C-6h ";
        if (!hat_noise) noise.push_back(masked_event(row, 0xC0, {kNoiseOff, kHatNoise}));
        hat_noise = true;
      } else {
        noise_drums += ". ";
      }
    }
  }
  pattern.tracks[6] = psg_track(kNoiseDrumVoice, noise_drums);
  pattern.tracks[7] = psg_track(kKickVoice, kicks);
  if (!noise.empty()) pattern.tracks[8] = noise;
  // The kick's decay: envelope period 0x0500, about a fifth of a second.
  pattern.tracks[9] = {masked_event(0, 0x60, {0x05, 0x00})};
}

// ---- Control track -------------------------------------------------------------------------

constexpr uint8_t kSwing = 0x75;  // rows of 7 and 5 ticks: swung sixteenths, 96 ticks a bar

enum Marker : uint8_t {
  kIntroMark = 1,
  kThemeMark = 2,
  kBridgeMark = 3,
  kSoloMark = 4,
  kTurnaroundMark = 5,
  kLoopMark = 6
};

// ---- Sections ------------------------------------------------------------------------------

constexpr int kRows = 64;  // four bars of sixteenths

// What a section plays, bar by bar: the melody, the band over its chords, the drums.
struct SectionScore {
  SccVoice melody_voice{};
  std::string melody{};
  Section chords{};
  std::vector<const char*> bass{};  // a rhythm a bar; the last one goes on for the rest
  SccVoice arp_voice{};
  std::vector<const char*> stabs{};  // likewise
  std::string pad{};
  SccVoice pad_voice{};
  std::vector<std::string> wave_drums{};  // the kit's drum, a bar each
  std::vector<DrumBar> drums{};
  Track control{};
};

Pattern section(const SectionScore& s) {
  Pattern p;
  p.row_count = kRows;
  p.tracks[0] = scc_track(s.melody_voice, s.melody);
  p.tracks[1] = scc_track(kBassVoice, over_chords(s.chords, s.bass));
  p.tracks[2] = scc_track(s.arp_voice, over_chords(s.chords, {kArpRhythm}));
  p.tracks[3] = scc_track(s.pad_voice, s.pad);
  p.tracks[4] = scc_track(kDrumVoice, join_bars(s.wave_drums));
  p.tracks[5] = psg_track(kStabVoice, over_chords(s.chords, s.stabs));
  add_drums(p, s.drums);
  if (!s.control.empty()) p.tracks[19] = s.control;
  return p;
}

const std::string kThemePad = join_bars({whole("E-4"), whole("F-4"), whole("E-4"), whole("D-4")});

// Straight sixteenths (the song's speed 0x66): the pad and the arpeggios, then the bass, the
// stabs and the drums come in; the melody's pickup leads into the theme.
Pattern intro() {
  return section({
      .melody_voice = kLeadVoice,
      .melody = join_bars({kRest, kRest, kRest, ". . . . . . . . E-4 . G-4 . ~B-4 . . ."}),
      .chords = kThemeChords,
      .bass = {kRest, kRest, kBassHalves},
      .arp_voice = kArpVoice,
      .stabs = {kRest, kStabRhythm},
      .pad = kThemePad,
      .pad_voice = kPadVoice,
      .wave_drums = {kRest, kRest, kRest, kFallingToms},
      .drums = {kNoDrums, kNoDrums, kHatsOnly, kKickIn},
      .control = {short_event(0, kIntroMark)},
  });
}

const char* const kThemeMelody = R"(
  A-4 . . . E-5 . . . D-5 . C-5 . D-5 . E-5 . |
  F-5 . . . E-5 . . . C-5 . . . A-4 . . . |
  G-4 . . . C-5 . . . E-5 . D-5 . C-5 . . . |
  D-5 . . . . . . . ~B-4 . . . . . ^ . )";

const char* const kThemeAnswer = R"(
  A-4 . . . E-5 . . . D-5 . C-5 . D-5 . E-5 . |
  F-5 . . . E-5 . . . C-5 . . . A-4 . . . |
  G-4 . C-5 . E-5 . G-5 . . . E-5 . G-5 . . . |
  ~A-5 . . . G-5 . . . F-5 . E-5 . D-5 . . . )";

const std::vector<std::string> kBackbeats = {kBackbeat, kBackbeat, kBackbeat, kBackbeatToms};

// The theme over Am F C G, swung; the loop comes back here, so it sets the swing itself.
Pattern theme(const char* melody) {
  return section({
      .melody_voice = kLeadVoice,
      .melody = melody,
      .chords = kThemeChords,
      .bass = {kBassGroove},
      .arp_voice = kArpVoice,
      .stabs = {kStabRhythm},
      .pad = kThemePad,
      .pad_voice = kPadVoice,
      .wave_drums = kBackbeats,
      .drums = {kGroove, kGroove, kGroove, kGrooveFill},
      .control = {short_event(0, kSwing), short_event(0, kThemeMark)},
  });
}

// The bridge over Dm Em F G, chimes in place of the organ and hats on every row; the pad's
// thirds climb.
Pattern bridge() {
  return section({
      .melody_voice = kLeadVoice,
      .melody = R"(
        F-5 . . . E-5 . D-5 . . . A-4 . . . D-5 . |
        E-5 . . . D-5 . B-4 . . . G-4 . . . B-4 . |
        C-5 . . . . . A-4 . C-5 . F-5 . . . E-5 . |
        D-5 . . . . . . . B-4 . . . D-5 . . . )",
      .chords = kBridgeChords,
      .bass = {kBassGroove},
      .arp_voice = kChimeVoice,
      .stabs = {kStabRhythm},
      .pad = join_bars({whole("F-4"), whole("G-4"), whole("A-4"), whole("B-4")}),
      .pad_voice = kPadVoice,
      .wave_drums = kBackbeats,
      .drums = {kDrive, kDrive, kDrive, kDriveFill},
      .control = {short_event(0, kBridgeMark)},
  });
}

// The bridge's answer over F G Am E, back to the theme; the pad is one computed mix.
Pattern bridge_return() {
  return section({
      .melody_voice = kLeadVoice,
      .melody = R"(
        A-5 . . . G-5 . F-5 . . . C-5 . . . F-5 . |
        G-5 . . . F-5 . D-5 . . . B-4 . . . D-5 . |
        E-5 . . . . . . . C-5 . . . A-4 . . . |
        B-4 . . . . . . . G#4 . . . ~E-4 . . . )",
      .chords = kBridgeReturnChords,
      .bass = {kBassGroove},
      .arp_voice = kChimeVoice,
      .stabs = {kStabRhythm},
      .pad = join_bars({whole("A-4"), whole("B-4"), whole("C-5"), whole("B-4")}),
      .pad_voice = kMixedPadVoice,
      .wave_drums = kBackbeats,
      .drums = {kDrive, kDrive, kDrive, kDriveFill},
  });
}

// The theme's chords again: the solo an octave up, the sung pad under it.
Pattern solo() {
  return section({
      .melody_voice = kSoloVoice,
      .melody = R"(
        A-5 . C-6 . E-6 . . . D-6 . C-6 . B-5 . A-5 . |
        F-5 . A-5 . C-6 . . . A-5 . . . F-5 . A-5 . |
        G-5 . C-6 . E-6 . G-6 . . . E-6 . C-6 . . . |
        D-6 . . . B-5 . . . G-5 . . . ~B-5 . . . )",
      .chords = kThemeChords,
      .bass = {kBassGroove},
      .arp_voice = kArpVoice,
      .stabs = {kStabRhythm},
      .pad = join_bars({whole("E-4"), whole("F-4"), whole("G-4"), whole("B-4")}),
      .pad_voice = kSungPadVoice,
      .wave_drums = kBackbeats,
      .drums = {kGroove, kGroove, kGroove, kGrooveFill},
      .control = {short_event(0, kSoloMark)},
  });
}

// F G E E: the last two bars slow down (speeds 0x76, then 0x87) under a half-time beat, a
// snare roll, falling toms and a rising slide, and every voice stops before the loop.
Pattern turnaround() {
  Pattern p = section({
      .melody_voice = kLeadVoice,
      .melody = R"(
        A-4 . C-5 . F-5 . . . E-5 . D-5 . C-5 . . . |
        B-4 . D-5 . G-5 . . . F-5 . E-5 . D-5 . . . |
        E-5 . . . . . . . . . . . G#4 . B-4 . |
        ~E-5 . . . . . . . . . . . ^ . . . )",
      .chords = kTurnaroundChords,
      .bass = {kBassGroove, kBassGroove, kBassHalves, kBassWhole},
      .arp_voice = kArpVoice,
      .stabs = {kStabRhythm, kStabRhythm, kRest},
      .pad = join_bars({whole("A-4"), whole("B-4"), whole("B-4"), whole("G#4")}),
      .pad_voice = kPadVoice,
      .wave_drums = {kBackbeat, kBackbeat, kHalfTimeDrum, kRollToms},
      .drums = {kGroove, kGroove, kHalfTime, kRoll},
      .control = {short_event(0, kTurnaroundMark), short_event(32, 0x76), short_event(48, 0x87),
                  short_event(63, kLoopMark)},
  });
  // PSG A rises by one period unit a tick from E-4 through the last bar (slide byte 0x12: step
  // 1, every tick, upwards), then stops.
  constexpr uint8_t kNote = 0x10, kSlide = 0x04, kVolumeMacro = 0x02;
  Track& stabs = p.tracks[5];
  stabs.push_back(
      masked_event(48, kNote | kSlide | kVolumeMacro, {note_number("E-4"), 0x12, kRise}));
  stabs.push_back(short_event(63, 0));
  return p;
}

}  // namespace

SongDescription demo_song() {
  SongDescription song;
  song.title = "convzbl demo: lantern road";
  song.speed = 0x66;
  song.pattern(0) = intro();
  song.pattern(1) = theme(kThemeMelody);
  song.pattern(2) = theme(kThemeAnswer);
  song.pattern(3) = bridge();
  song.pattern(4) = bridge_return();
  song.pattern(5) = solo();
  song.pattern(6) = turnaround();
  song.positions = {0, 1, 2, 3, 4, 1, 5, 6};
  song.start_position = 0;
  song.restart_position = 1;
  song.loop_end_position = 7;
  song.stop_position = 7;
  add_sounds(song);
  return song;
}

KitDescription demo_kit() {
  return sounds::kit();
}

}  // namespace convzbl::demos
