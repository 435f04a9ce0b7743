#pragma once
// Builds song files for tests from a readable description, so no test types a file's bytes.
//
// Describe the song, then call build_song. Everything not described gets a plain default:
// magic "ZBL", flag byte 0, speed 0x11, all positions 0 (start, stop, restart, loop end),
// position list all zeros, every pattern 64 rows with no tracks (a 3-byte record), no
// macros, no waveforms.
//
//   SongDescription song;
//   song.title = "Two notes";
//   song.speed = 0x44;
//   song.positions = {0, 1};
//   song.stop_position = 1;
//   song.loop_end_position = 0xFF;      // never reached: the song stops after position 1
//   song.pattern(0).row_count = 16;
//   song.pattern(0).tracks[0] = {short_event(0, 0x31), masked_event(4, 0x80, {0x02})};
//   song.pattern(0).tracks[19] = {short_event(8, 0x01)};  // control track: marker 1
//   song.pattern(1).tracks[5] = {delayed_event(0, 50, 0xC0, {0x31, 0x0F})};
//   song.macro(0, 1) = row_macro({{0x01, 0x00, 0x00}, {0x02, 0x00, 0x00}}, 0xFD);
//   song.macro(3, 1) = byte_macro({15, 14, 13}, 0xFF, /*free_running=*/true);
//   song.waveform(0) = ramp_waveform(-64, 4);
//   Bytes file = build_song(song);     // truncate or patch it to make a bad file
//
// Track numbers are given the way the file numbers them (pattern by pattern, column 0 to 19),
// and every track gets its end byte 0xFF appended. Event bytes are written exactly as given:
// the builder does not check that a field list matches its mask, that a row fits 6 bits or
// that a track or macro fits its slot, so tests can make malformed songs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace convzbl::demos {

using Bytes = std::vector<uint8_t>;

enum class EventForm : uint8_t { delayed = 0, short_value = 1, masked = 2, lone = 3 };

struct Event {
  int row = 0;  // 0..63, bits 7-2 of the header byte
  EventForm form = EventForm::short_value;
  uint8_t delay = 0;  // delayed events only
  uint8_t mask = 0;   // masked and delayed events
  Bytes fields;       // short: the one value byte; masked/delayed: field bytes in mask order
  bool raw = false;   // write `fields` verbatim and nothing else (header included)
};

Event short_event(int row, uint8_t value);
Event masked_event(int row, uint8_t mask, Bytes fields);
Event delayed_event(int row, uint8_t delay, uint8_t mask, Bytes fields);
Event lone_event(int row);     // form 3: the header byte alone
Event raw_event(Bytes bytes);  // arbitrary bytes, e.g. a stray 0xFF inside a track

using Track = std::vector<Event>;  // the end byte is appended by the builder

struct Pattern {
  int row_count = 64;           // file byte 0
  uint8_t spare = 0;            // file byte 1
  std::map<int, Track> tracks;  // column 0..19 -> its track
  // A 5-byte record even without tracks (mask 0x800000).
  bool long_record = false;
  // Byte 2 of a 3-byte record (bit 7 must stay clear for it to remain 3 bytes).
  uint8_t short_byte2 = 0;
  // Bits 2-0 of the 24-bit column mask, which hold no column.
  uint8_t mask_low_bits = 0;
};

struct Macro {
  Bytes bytes;  // the whole entry as stored, ending with its jump byte
  bool free_running = false;
};

// 1-byte macro types: the values, then the jump byte (bit 7 set; 0xFF jumps back one row).
Macro byte_macro(const Bytes& values, uint8_t jump, bool free_running = false);
// 3-byte macro types (0, 4, 9, 14, 19): the rows, then the jump byte (0xFD jumps back one row).
Macro row_macro(const std::vector<std::array<uint8_t, 3>>& rows, uint8_t jump,
                bool free_running = false);

using WaveformBytes = std::array<uint8_t, 32>;  // signed samples as raw bytes
// Sample i = start + i * step, wrapped to 8 bits.
WaveformBytes ramp_waveform(int start, int step);

struct SongDescription {
  std::string magic = "ZBL";  // written as its first 3 bytes (shorter: padded with 0)
  uint8_t flag_byte = 0;      // byte 3; bit 7 set makes the song rejected
  uint8_t header_byte4 = 0;
  std::string title;  // 32 bytes, padded with spaces; may hold any byte values
  uint8_t speed = 0x11;
  uint8_t start_position = 0;
  uint8_t stop_position = 0;
  uint8_t restart_position = 0;
  uint8_t loop_end_position = 0;
  Bytes positions;  // pattern number per position; missing positions are 0

  std::map<int, Pattern> patterns;              // missing patterns are Pattern{}
  std::map<std::pair<int, int>, Macro> macros;  // (type, entry) -> entry
  std::array<uint32_t, 20> macro_mask_extra{};  // OR-ed into each type's presence mask
  std::map<int, WaveformBytes> waveforms;       // bank waveform 0..15
  Bytes trailing;  // bytes after the waveform bank (not read by a parser)

  Pattern& pattern(int number) { return patterns[number]; }
  Macro& macro(int type, int entry) { return macros[{type, entry}]; }
  WaveformBytes& waveform(int number) { return waveforms[number]; }
};

// Where the parts of a built file start, for tests that check byte offsets.
struct SongLayout {
  std::size_t patterns = 0;               // first pattern record (always 301)
  std::vector<std::size_t> track_starts;  // index n: start of track n; index 0 unused
  std::size_t macro_masks = 0;
  std::map<std::pair<int, int>, std::size_t> macro_starts;
  std::size_t waveform_mask = 0;
  std::size_t end = 0;  // size of the file without `trailing`
};

Bytes build_song(const SongDescription& song, SongLayout* layout = nullptr);

}  // namespace convzbl::demos
