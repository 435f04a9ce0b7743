/*
 * Walks a song file once from front to back and unpacks it into fixed-size slots of the song
 * model. FileReader holds the position, and each section must be consumed exactly, since nothing
 * in the file says where the next one starts. The patterns come first because their column masks
 * number the tracks that follow; likewise the macro and waveform masks tell which entries are in
 * the file at all. Sizes are checked before every copy, and the first misfit ends the parse.
 */
#include "song/song_parser.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace convzbl {

namespace {

constexpr std::size_t kTitleOffset = 8;
constexpr std::size_t kPositionsOffset = 45;
constexpr std::size_t kPatternsOffset = 301;
constexpr int kPatternCount = 256;
constexpr uint8_t kTrackEnd = 0xFF;

// Every pattern column can hold one track, so the file cannot number more tracks than
// there are slots for.
static_assert(kMaxTracks < kTrackSlots);

// Rows of the other types take one byte.
bool has_three_byte_rows(int type) {
  return type == 0 || type == 4 || type == 9 || type == 14 || type == 19;
}

// Reads the file front to back. Callers ask has() before every read, so no read passes the
// end of the loaded data.
class FileReader {
 public:
  explicit FileReader(std::span<const uint8_t> file) : file_(file) {}

  std::size_t offset() const { return offset_; }
  // The offset never passes the file size while callers keep to has(), so this subtraction cannot
  // wrap.
  bool has(std::size_t count) const { return file_.size() - offset_ >= count; }
  uint8_t byte() { return file_[offset_++]; }
  uint8_t peek(std::size_t ahead) const { return file_[offset_ + ahead]; }
  // The pointer leads into the caller's file data and is valid only as long as that is.
  const uint8_t* take(std::size_t count) {
    const uint8_t* start = file_.data() + offset_;
    offset_ += count;
    return start;
  }

 private:
  std::span<const uint8_t> file_;
  std::size_t offset_ = 0;
};

Status ends_early(const std::string& what, std::size_t offset) {
  return Status::fail("Song file ends early: " + what + " at byte offset " +
                      std::to_string(offset) + " is cut off");
}

// Length in the file of the event whose header byte is next, end byte excluded; 0 when the
// file ends before the event's mask byte.
std::size_t event_length(const FileReader& reader) {
  // Needs at least one byte left. A delayed event with field mask 5 has two bits set and so takes
  // 3 + 2 = 5 bytes.
  switch (reader.peek(0) & 3) {
    case 0:  // delayed: delay byte, field mask, one byte per mask bit
      return reader.has(3) ? 3 + std::popcount(static_cast<unsigned>(reader.peek(2))) : 0;
    case 1:  // short: one value byte
      return 2;
    case 2:  // masked: field mask, one byte per mask bit
      return reader.has(2) ? 2 + std::popcount(static_cast<unsigned>(reader.peek(1))) : 0;
    default:  // form 3: the header byte alone
      return 1;
  }
}

Status parse_track(FileReader& reader, uint32_t number, uint8_t* slot) {
  const std::size_t track_at = reader.offset();
  std::size_t used = 0;
  for (;;) {
    const std::size_t event_at = reader.offset();
    if (!reader.has(1)) return ends_early("track " + std::to_string(number), event_at);
    std::size_t length = 1;
    // The end byte must be tested first: its low two bits are 3, so event_length would take it for
    // a form 3 event.
    if (reader.peek(0) != kTrackEnd) {
      length = event_length(reader);
      if (length == 0 || !reader.has(length)) {
        return ends_early("event of track " + std::to_string(number), event_at);
      }
    }
    // The end byte counts too, so the events themselves may fill at most 1023 bytes.
    if (used + length > kTrackSlotBytes) {
      return Status::fail("Song file error: track " + std::to_string(number) + " at byte offset " +
                          std::to_string(track_at) +
                          " is longer than 1024 bytes (passes it at byte offset " +
                          std::to_string(event_at) + ")");
    }
    // Looked up before take() moves the reader to the next event.
    const bool is_end = reader.peek(0) == kTrackEnd;
    std::memcpy(slot + used, reader.take(length), length);
    used += length;
    if (is_end) break;
  }
  // Readers that run on past the end byte within the slot see zeros, never stale data.
  std::memset(slot + used, 0, kTrackSlotBytes - used);
  return Status::ok();
}

std::string macro_name(int type, int entry) {
  return "macro type " + std::to_string(type) + " entry " + std::to_string(entry);
}

// Copies rows up to and including the jump byte. Bytes behind it are not touched, so the caller
// must have cleared the slot.
Status parse_macro(FileReader& reader, int type, int entry, uint8_t* slot) {
  const std::size_t entry_at = reader.offset();
  const std::size_t row_size = has_three_byte_rows(type) ? 3 : 1;
  std::size_t used = 0;
  for (;;) {
    const std::size_t row_at = reader.offset();
    if (!reader.has(1)) {
      return ends_early(macro_name(type, entry), row_at);
    }
    // The jump byte ends an entry and stands alone, also in 3-byte types.
    const bool is_jump = (reader.peek(0) & 0x80) != 0;
    const std::size_t length = is_jump ? 1 : row_size;
    if (!reader.has(length)) {
      return ends_early(macro_name(type, entry), row_at);
    }
    // The jump byte needs room as well: 3-byte rows fit up to 42 times, 126 bytes, plus the jump.
    if (used + length > kMacroBytes) {
      return Status::fail("Song file error: " + macro_name(type, entry) + " at byte offset " +
                          std::to_string(entry_at) +
                          " is longer than 128 bytes (passes it at byte offset " +
                          std::to_string(row_at) + ")");
    }
    std::memcpy(slot + used, reader.take(length), length);
    used += length;
    if (is_jump) break;
  }
  return Status::ok();
}

}  // namespace

Status parse_song(std::span<const uint8_t> file, SongModel& song, SongVerdict& verdict) {
  verdict = SongVerdict::rejected;
  if (file.size() < 3 || file[0] != 'Z' || file[1] != 'B' || file[2] != 'L') return Status::ok();
  // A file of just the magic fails while the verdict still says rejected, so the status has to be
  // looked at before the verdict.
  if (file.size() < 4) return ends_early("flag byte", 3);
  if ((file[3] & 0x80) != 0) return Status::ok();
  // Set before the structure is checked: a failure further down also leaves the verdict at
  // accepted.
  verdict = SongVerdict::accepted;

  FileReader reader(file);
  // This one check covers every read up to the end of the position list, 45 + 256 = 301 bytes.
  if (!reader.has(kPatternsOffset)) return ends_early("header or position list", 0);
  reader.take(4);
  song.header.header_byte4 = reader.byte();
  reader.take(kTitleOffset - 5);
  std::memcpy(song.header.title.data(), reader.take(song.header.title.size()),
              song.header.title.size());
  song.header.initial_speed = reader.byte();
  song.header.start_position = reader.byte();
  song.header.stop_position = reader.byte();
  song.header.restart_position = reader.byte();
  song.header.loop_end_position = reader.byte();
  static_assert(kTitleOffset + 32 + 5 == kPositionsOffset);
  std::memcpy(song.positions.data(), reader.take(song.positions.size()), song.positions.size());

  // Numbering starts at 1 because 0 in a pattern column means no track.
  uint32_t next_track = 1;
  for (int number = 0; number < kPatternCount; ++number) {
    PatternRecord& pattern = song.patterns[number];
    const std::size_t record_at = reader.offset();
    // Three bytes are the shortest record: row count, spare byte and a single mask byte.
    if (!reader.has(3)) return ends_early("pattern " + std::to_string(number), record_at);
    pattern.row_count = reader.byte();
    pattern.spare = reader.byte();
    std::fill(std::begin(pattern.track), std::end(pattern.track), 0u);
    // With bit 7 of the first mask byte clear the pattern has no tracks and the mask ends there;
    // otherwise two more mask bytes follow.
    if ((reader.peek(0) & 0x80) == 0) {
      reader.take(1);
      continue;
    }
    if (!reader.has(3)) return ends_early("pattern " + std::to_string(number), record_at);
    const uint32_t mask =
        (uint32_t{reader.peek(0)} << 16) | (uint32_t{reader.peek(1)} << 8) | reader.peek(2);
    reader.take(3);
    for (int column = 0; column < kPatternColumns; ++column) {
      // Bit 23 is the flag tested above, so column 0 is bit 22 and column 19 is bit 3: mask
      // 0xC00008 gives tracks to columns 0 and 19. Tracks are numbered in the order they lie in
      // the file.
      if ((mask >> (22 - column)) & 1) pattern.track[column] = next_track++;
    }
  }
  song.track_count = next_track - 1;

  for (uint32_t track = 1; track <= song.track_count; ++track) {
    Status status = parse_track(reader, track, song.track_slot(track));
    if (!status.is_ok()) return status;
  }

  if (!reader.has(4 * kMacroTypes)) return ends_early("macro presence masks", reader.offset());
  for (uint32_t& mask : song.macro_mask) {
    const uint8_t* bytes = reader.take(4);
    mask = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           bytes[3];
  }
  for (int type = 0; type < kMacroTypes; ++type) {
    for (int entry = 0; entry < kMacroEntries; ++entry) {
      auto& slot = song.macros[type][entry];
      // Clearing comes before the presence test, so absent entries, and the space behind a short
      // one, read as zero even if the model held another song.
      slot.fill(0);
      song.free_running[type][entry] = 0;
      if (!song.macro_present(type, entry)) continue;
      Status status = parse_macro(reader, type, entry, slot.data());
      if (!status.is_ok()) return status;
      // Each entry owns two mask bits from the top, presence then free running: entry 1 uses bits
      // 29 and 28.
      song.free_running[type][entry] = (song.macro_mask[type] >> (30 - 2 * entry)) & 1;
    }
  }

  if (!reader.has(2)) return ends_early("waveform presence mask", reader.offset());
  // High byte first, with waveform 0 in bit 15: mask 0x8001 means only waveforms 0 and 15 are in
  // the file.
  const uint32_t wave_mask = (uint32_t{reader.peek(0)} << 8) | reader.peek(1);
  reader.take(2);
  for (int wave = 0; wave < kBankWaveforms; ++wave) {
    Waveform& bank = song.waveforms[wave];
    // An absent waveform takes no bytes in the file, so the reader must not move for it.
    if (((wave_mask >> (15 - wave)) & 1) == 0) {
      bank.fill(0);
      continue;
    }
    if (!reader.has(kWaveBytes)) {
      return ends_early("waveform " + std::to_string(wave), reader.offset());
    }
    std::memcpy(bank.data(), reader.take(kWaveBytes), kWaveBytes);
  }
  // Bytes left behind the last waveform are ignored.
  return Status::ok();
}

}  // namespace convzbl
