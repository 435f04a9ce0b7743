#pragma once
// The song as the tracker saved it: header, position list, patterns, tracks, macros and the
// waveform bank. Filled once by the song parser; the replay and the writers only read it.

#include <array>
#include <cstdint>

#include "common/lazy_array.h"

namespace convzbl {

constexpr int kPatternColumns = 20;
constexpr int kControlColumn = 19;
constexpr int kMacroTypes = 20;
constexpr int kMacroEntries = 16;
constexpr int kMacroBytes = 128;
constexpr int kTrackSlotBytes = 1024;
constexpr int kTrackSlots = 8192;
constexpr int kMaxTracks = 256 * kPatternColumns;  // 5120, numbered from 1
constexpr int kBankWaveforms = 16;
constexpr int kWaveBytes = 32;

struct SongHeader {
  std::array<uint8_t, 32> title{};
  uint8_t initial_speed = 0;  // stored as in the file; 0 is turned into 0x11 at replay start
  uint8_t start_position = 0;
  uint8_t stop_position = 0;
  uint8_t restart_position = 0;
  uint8_t loop_end_position = 0;
  uint8_t header_byte4 = 0;  // kept; nothing reads it
};

struct PatternRecord {
  uint32_t track[kPatternColumns];  // 0 = no track in that column
  uint32_t row_count;               // 0..255
  uint32_t spare;                   // file byte 1 of the record
};
static_assert(sizeof(PatternRecord) == 88);

using Waveform = std::array<uint8_t, kWaveBytes>;  // signed samples, stored as raw bytes

class SongModel {
 public:
  SongModel() : track_store_(std::size_t(kTrackSlots) * kTrackSlotBytes) {}

  SongHeader header;
  std::array<uint8_t, 256> positions{};
  std::array<PatternRecord, 256> patterns{};
  // Highest track number given by the patterns; slots 1..track_count are written.
  uint32_t track_count = 0;
  std::array<uint32_t, kMacroTypes> macro_mask{};
  std::array<std::array<std::array<uint8_t, kMacroBytes>, kMacroEntries>, kMacroTypes> macros{};
  std::array<std::array<uint8_t, kMacroEntries>, kMacroTypes> free_running{};
  std::array<Waveform, kBankWaveforms> waveforms{};

  bool macro_present(int type, int entry) const {
    return (macro_mask[type] >> (31 - 2 * entry)) & 1;
  }

  // Slot n holds track number n. Only slots 1..track_count may be read; the parser fills
  // every byte of those slots (zero behind the end byte).
  uint8_t* track_slot(uint32_t track) {
    return &track_store_[std::size_t(track) * kTrackSlotBytes];
  }
  const uint8_t* track_slot(uint32_t track) const {
    return &track_store_[std::size_t(track) * kTrackSlotBytes];
  }
  // Reads past the end of a slot see the end-of-track byte, so no reader leaves the slot.
  uint8_t track_byte(uint32_t track, uint32_t offset) const {
    return offset < kTrackSlotBytes ? track_slot(track)[offset] : 0xFF;
  }

 private:
  LazyArray<uint8_t> track_store_;
};

}  // namespace convzbl
