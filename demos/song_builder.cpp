/*
 * Writes a SongDescription as one run of bytes: header, positions, pattern records, tracks,
 * macros, waveforms. The small builders make events, macros and waveforms, and build_song() puts
 * them in file order. No offsets are stored in the file; masks tell which tracks, macros and
 * waveforms exist, and their data follows in the order of the mask bits. A change to the order of
 * a loop therefore changes the format. SongLayout receives the positions of the parts as they are
 * written.
 */
#include "demos/song_builder.h"

namespace convzbl::demos {

namespace {

constexpr int kColumns = 20;
constexpr int kMacroTypes = 20;
constexpr int kEntries = 16;
constexpr int kPatterns = 256;

// The row takes the upper six bits and the form the lower two. Row 12 gives 0x30 plus the form; a
// row above 63 would lose its top bits.
uint8_t header_byte(int row, EventForm form) {
  return static_cast<uint8_t>((row << 2) | static_cast<int>(form));
}

// High byte first, unlike the words of a kit.
void put_be32(Bytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void write_event(Bytes& out, const Event& event) {
  // Raw bytes go out untouched, and row, form and mask are ignored, which allows events the other
  // builders cannot make.
  if (event.raw) {
    out.insert(out.end(), event.fields.begin(), event.fields.end());
    return;
  }
  out.push_back(header_byte(event.row, event.form));
  switch (event.form) {
    case EventForm::delayed:
      out.push_back(event.delay);
      out.push_back(event.mask);
      break;
    case EventForm::masked:
      out.push_back(event.mask);
      break;
    case EventForm::short_value:
    case EventForm::lone:
      break;
  }
  // The count of fields is not checked against the mask; the caller has to make them agree.
  out.insert(out.end(), event.fields.begin(), event.fields.end());
}

}  // namespace

Event short_event(int row, uint8_t value) {
  return Event{row, EventForm::short_value, 0, 0, {value}, false};
}

Event masked_event(int row, uint8_t mask, Bytes fields) {
  return Event{row, EventForm::masked, 0, mask, std::move(fields), false};
}

Event delayed_event(int row, uint8_t delay, uint8_t mask, Bytes fields) {
  return Event{row, EventForm::delayed, delay, mask, std::move(fields), false};
}

Event lone_event(int row) {
  return Event{row, EventForm::lone, 0, 0, {}, false};
}

Event raw_event(Bytes bytes) {
  return Event{0, EventForm::lone, 0, 0, std::move(bytes), true};
}

// The jump is the last byte of the macro: values 0, 4, 7 with jump 0xFD are stored as 00 04 07 FD.
// The free_running flag is not among these bytes; build_song() puts it in the macro mask.
Macro byte_macro(const Bytes& values, uint8_t jump, bool free_running) {
  Macro macro{values, free_running};
  macro.bytes.push_back(jump);
  return macro;
}

Macro row_macro(const std::vector<std::array<uint8_t, 3>>& rows, uint8_t jump, bool free_running) {
  Macro macro{{}, free_running};
  for (const auto& row : rows) macro.bytes.insert(macro.bytes.end(), row.begin(), row.end());
  macro.bytes.push_back(jump);
  return macro;
}

WaveformBytes ramp_waveform(int start, int step) {
  WaveformBytes wave{};
  // The cast wraps modulo 256: start -128 with step 8 runs from 0x80 through 0x00 at index 16 to
  // 0x78.
  for (int i = 0; i < 32; ++i) wave[i] = static_cast<uint8_t>(start + i * step);
  return wave;
}

Bytes build_song(const SongDescription& song, SongLayout* layout) {
  SongLayout local;
  // The layout may be null; the local one then takes the positions, so the code below needs no
  // checks.
  SongLayout& where = layout != nullptr ? *layout : local;
  where = SongLayout{};

  Bytes out;
  for (int i = 0; i < 3; ++i) {
    out.push_back(i < static_cast<int>(song.magic.size()) ? static_cast<uint8_t>(song.magic[i])
                                                          : 0);
  }
  out.push_back(song.flag_byte);
  out.push_back(song.header_byte4);
  out.insert(out.end(), {0, 0, 0});
  // A longer title is cut at 32 bytes, a shorter one filled with blanks.
  for (int i = 0; i < 32; ++i) {
    out.push_back(i < static_cast<int>(song.title.size()) ? static_cast<uint8_t>(song.title[i])
                                                          : uint8_t{' '});
  }
  out.insert(out.end(), {song.speed, song.start_position, song.stop_position, song.restart_position,
                         song.loop_end_position});
  for (int i = 0; i < 256; ++i) {
    out.push_back(i < static_cast<int>(song.positions.size()) ? song.positions[i] : 0);
  }

  // Pattern records, collecting the tracks in the order the file numbers them.
  where.patterns = out.size();
  // These point into the caller's song, which must stay unchanged until the tracks are written
  // below.
  std::vector<const Track*> tracks;
  const Pattern empty_pattern;
  for (int number = 0; number < kPatterns; ++number) {
    auto found = song.patterns.find(number);
    const Pattern& pattern = found != song.patterns.end() ? found->second : empty_pattern;
    out.push_back(static_cast<uint8_t>(pattern.row_count));
    out.push_back(pattern.spare);
    // A pattern without tracks takes three bytes, others five; long_record forces the long form
    // even without tracks.
    if (pattern.tracks.empty() && !pattern.long_record) {
      out.push_back(pattern.short_byte2);
      continue;
    }
    // Bit 23 marks the long form. Column 0 is bit 22 and column 19 is bit 3, so tracks 0 and 19
    // alone give 0xC00008. A track that is present but empty still sets its bit.
    uint32_t mask = 0x800000u | (pattern.mask_low_bits & 7u);
    for (int column = 0; column < kColumns; ++column) {
      auto track = pattern.tracks.find(column);
      if (track == pattern.tracks.end()) continue;
      mask |= 1u << (22 - column);
      tracks.push_back(&track->second);
    }
    out.insert(out.end(), {static_cast<uint8_t>(mask >> 16), static_cast<uint8_t>(mask >> 8),
                           static_cast<uint8_t>(mask)});
  }

  where.track_starts.push_back(0);
  // Entry 0 of track_starts is a filler, so the first track has number 1.
  for (const Track* track : tracks) {
    where.track_starts.push_back(out.size());
    for (const Event& event : *track) write_event(out, event);
    // Written for an empty track too, which keeps the later tracks in step with the masks.
    out.push_back(0xFF);
  }

  where.macro_masks = out.size();
  for (int type = 0; type < kMacroTypes; ++type) {
    uint32_t mask = song.macro_mask_extra[type];
    for (const auto& [key, macro] : song.macros) {
      if (key.first != type) continue;
      // Each entry has two bits, present and free running, from the top down: entry 1 gives
      // 0x20000000, or 0x30000000 when it runs free. Entries must be 0 to 15.
      mask |= 1u << (31 - 2 * key.second);
      if (macro.free_running) mask |= 1u << (30 - 2 * key.second);
    }
    put_be32(out, mask);
  }
  // Goes by type and then entry, the same order as the mask bits.
  for (int type = 0; type < kMacroTypes; ++type) {
    for (int entry = 0; entry < kEntries; ++entry) {
      auto macro = song.macros.find({type, entry});
      if (macro == song.macros.end()) continue;
      where.macro_starts[{type, entry}] = out.size();
      out.insert(out.end(), macro->second.bytes.begin(), macro->second.bytes.end());
    }
  }

  where.waveform_mask = out.size();
  uint32_t wave_mask = 0;
  // Waveform 0 is bit 15, so waveforms 0 to 4 give 0xF800. A number above 15 would make the shift
  // count negative.
  for (const auto& [number, wave] : song.waveforms) wave_mask |= 1u << (15 - number);
  out.push_back(static_cast<uint8_t>(wave_mask >> 8));
  out.push_back(static_cast<uint8_t>(wave_mask));
  for (const auto& [number, wave] : song.waveforms) out.insert(out.end(), wave.begin(), wave.end());

  where.end = out.size();
  out.insert(out.end(), song.trailing.begin(), song.trailing.end());
  return out;
}

}  // namespace convzbl::demos
