#pragma once
// Writes tracks from scores written the way a tracker shows a column: one token a row.
//
//   "A-4 . . . E-5 . ~D-5 . | C-5m . . . ^ . . ."
//
// - a note name: letter, "-" or "#", octave ("C-4" is note 49, "F#3" is 43); a letter may
//   follow it as a mark that the voice gives a meaning (a chord's note-offset macro, a drum);
// - "~" before a note: legato, gliding from the previous note with the voice's portamento;
// - "^": note off; ".": nothing on this row; "|": a bar line, which takes no row.
//
// A voice's first note carries everything the voice sets up (instrument or sample, volume,
// macros), so every pattern sets its channels up afresh and can follow any other pattern.
// A bad token or a score longer than 64 rows throws std::invalid_argument: scores are the
// project's own data, and a typo in one should stop the tool that writes it.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "demos/song_builder.h"

namespace convzbl::demos {

// Note number of a name: "C-0" is 1, so "C-n" is 12 * n + 1.
uint8_t note_number(std::string_view name);

struct ScoreNote {
  int row = 0;
  uint8_t note = 0;  // 0: note off
  bool legato = false;
  char mark = 0;  // the letter after the note name, 0 when none
};

// The notes of a score in row order; rows without a note are left out.
std::vector<ScoreNote> read_score(std::string_view score);

// An SCC voice: an instrument, a kit sample that every new note restarts, or a waveform
// effect command computed once, whose waveform the later notes keep.
struct SccVoice {
  int instrument = -1;          // 0-15, or -1 for a sample or effect voice
  int sample = -1;              // 0-15: plays this kit sample (command 7/7)
  uint8_t sample_speed = 0x02;  // its speed byte (bit 7: the period is not rescaled)
  std::optional<std::array<uint8_t, 3>> effect{};  // command byte and its two parameters
  uint8_t volume = 15;
  int volume_macro = -1;             // -1: keep entry 0
  int arp = -1;                      // note-offset macro of the first note, -1: none
  int bend = -1;                     // period-offset macro (a vibrato), selected by the first note
  uint8_t portamento = 0x42;         // slide byte of "~" notes
  std::map<char, uint8_t> chords{};  // mark -> note-offset macro; a change selects it
};

Track scc_track(const SccVoice& voice, std::string_view score);

// A PSG tone voice.
struct PsgVoice {
  int instrument = 0;  // instrument macro entry
  uint8_t volume = 15;
  int volume_macro = -1;  // -1: keep entry 0
  int arp = -1;           // note-offset macro of the first note, -1: none
  uint8_t portamento = 0x41;
  // A note with a mark switches to this instrument and volume macro; a later note without a
  // mark keeps them.
  struct Sound {
    int instrument = 0;
    int volume_macro = 0;
  };
  std::map<char, Sound> sounds{};
};

Track psg_track(const PsgVoice& voice, std::string_view score);

// Joins scores bar after bar, e.g. the same bar for each chord of a section.
std::string join_bars(const std::vector<std::string>& bars);

}  // namespace convzbl::demos
