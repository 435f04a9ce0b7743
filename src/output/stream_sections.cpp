#include "output/stream_sections.h"

#include <algorithm>
#include <vector>

#include "output/emitters.h"

namespace convzbl {

namespace {

constexpr int kCodesPerLine = 8;
constexpr int kWaveBytesPerLine = 16;

void emit_bytes_of_token(OutputBuffer& out, const uint8_t* bytes, int length) {
  for (int i = 0; i < length; ++i) {
    if (i > 0) emit_comma(out);
    emit_byte_value(out, bytes[i]);
  }
}

void emit_label_line(OutputBuffer& out, char letter, char role, uint32_t number) {
  const char prefix[2] = {letter, role};
  emit_label(out, std::string_view(prefix, 2), number);
  emit_newline(out);
}

int32_t own_byte_count(const StreamTables& stream, int32_t part) {
  return stream.share_flag[part] ? stream.own_length[part] : stream.part_length[part];
}

bool is_written(const StreamTables& stream, int32_t part) {
  return stream.part_refs[part] != 0 && stream.part_inlined[part] == 0;
}

struct EntryPoint {
  int32_t part;
  int32_t offset;
};

// Where a jump to (part, offset) really lands. An offset at or past the bytes the part keeps
// itself lies in the tail it borrowed, so the jump is followed into the part holding those
// bytes: only bytes that are written out carry entry labels.
EntryPoint final_entry(const StreamTables& stream, EntryPoint entry) {
  while (stream.share_flag[entry.part] && entry.offset >= stream.own_length[entry.part] &&
         stream.share_part[entry.part] < entry.part) {
    entry.offset = stream.share_offset[entry.part] + (entry.offset - stream.own_length[entry.part]);
    entry.part = stream.share_part[entry.part];
  }
  return entry;
}

// The offsets at which other parts enter each part, grouped by the entered part and sorted.
class EntryIndex {
 public:
  explicit EntryIndex(const StreamTables& stream) : first_(std::size_t(stream.segment_count) + 1) {
    const int32_t parts = stream.segment_count;
    for (int32_t i = 0; i < parts; ++i) {
      if (stream.share_flag[i]) ++first_[final_entry(stream, target(stream, i)).part + 1];
    }
    for (int32_t q = 0; q < parts; ++q) first_[q + 1] += first_[q];
    offsets_.resize(std::size_t(first_[parts]));
    std::vector<int32_t> fill(first_.begin(), first_.end() - 1);
    for (int32_t i = 0; i < parts; ++i) {
      if (!stream.share_flag[i]) continue;
      const EntryPoint entry = final_entry(stream, target(stream, i));
      offsets_[std::size_t(fill[entry.part]++)] = entry.offset;
    }
    for (int32_t q = 0; q < parts; ++q) {
      std::sort(offsets_.begin() + first_[q], offsets_.begin() + first_[q + 1]);
    }
  }

  const int32_t* begin(int32_t part) const { return offsets_.data() + first_[part]; }
  const int32_t* end(int32_t part) const { return offsets_.data() + first_[part + 1]; }

  static EntryPoint target(const StreamTables& stream, int32_t part) {
    return {stream.share_part[part], stream.share_offset[part]};
  }

 private:
  std::vector<int32_t> first_;    // part q's offsets are [first_[q], first_[q + 1])
  std::vector<int32_t> offsets_;  // may hold the same offset more than once
};

// The own bytes of one part as lines of codes, with an entry label in front of every code at
// which another part enters. A line never runs across an entry label.
void write_part_codes(const StreamTables& stream, StreamKind kind, int32_t part,
                      const EntryIndex& entries, OutputBuffer& out) {
  const uint8_t* bytes = &stream.part_pool[std::size_t(stream.part_offset[part])];
  const int32_t length = own_byte_count(stream, part);
  const int32_t* entry = entries.begin(part);
  const int32_t* entries_end = entries.end(part);
  ItemLineWriter line(out, kCodesPerLine);
  int32_t pos = 0;
  while (pos < length) {
    while (entry != entries_end && *entry < pos) ++entry;
    if (entry != entries_end && *entry == pos) {
      line.break_line();
      emit_jump_label(out, uint32_t(pos));
      emit_newline(out);
      while (entry != entries_end && *entry == pos) ++entry;  // several parts may enter here
    }
    // A byte that starts no code is still written, as a code of its own, so every byte of the
    // part reaches the module and entry offsets keep pointing at the bytes they were made for.
    int32_t token = std::max(1, code_length(kind, bytes[pos]));
    token = std::min(token, length - pos);
    if (entry != entries_end && *entry < pos + token) token = *entry - pos;
    line.begin_item();
    emit_bytes_of_token(out, bytes + pos, token);
    pos += token;
    if (entry != entries_end && *entry == pos) line.break_line();
  }
  line.finish();
}

void write_shared_part(const StreamTables& stream, StreamKind kind, int32_t part,
                       const EntryIndex& entries, OutputBuffer& out) {
  write_part_codes(stream, kind, part, entries, out);
  emit_byte_directive(out);
  if (stream.share_flag[part]) {
    const EntryPoint entry = final_entry(stream, EntryIndex::target(stream, part));
    emit_ref_into(out, stream_letter(kind), uint32_t(entry.part), uint32_t(entry.offset));
  } else {
    emit_byte_value(out, 0);
  }
  emit_newline(out);
}

// Noise parts share no tails, so they have no entry labels and always end with a zero byte.
void write_noise_part(const StreamTables& stream, int32_t part, OutputBuffer& out) {
  const uint8_t* bytes = &stream.part_pool[std::size_t(stream.part_offset[part])];
  const int32_t length = stream.part_length[part];
  ItemLineWriter line(out, kCodesPerLine);
  for (int32_t pos = 0; pos < length;) {
    const int32_t token =
        std::min(std::max(1, code_length(StreamKind::noise, bytes[pos])), length - pos);
    line.begin_item();
    emit_bytes_of_token(out, bytes + pos, token);
    pos += token;
  }
  line.finish();
  emit_byte_directive(out);
  emit_byte_value(out, 0);
  emit_newline(out);
}

}  // namespace

char stream_letter(StreamKind kind) {
  switch (kind) {
    case StreamKind::scc:
      return 'c';
    case StreamKind::tone:
      return 'a';
    case StreamKind::noise:
      return 'n';
    case StreamKind::envelope:
      return 'm';
  }
  return '?';
}

void write_pattern_lists(const StreamTables& stream, StreamKind kind, OutputBuffer& out) {
  const char letter = stream_letter(kind);
  for (int32_t list = 0; list < stream.list_count; ++list) {
    if (stream.list_same[list] != list) continue;
    emit_label_line(out, letter, 'l', uint32_t(list));
    const uint8_t* bytes = &stream.list_pool[std::size_t(stream.list_offset[list])];
    const int32_t length = stream.list_length[list];
    ItemLineWriter line(out, kCodesPerLine);
    for (int32_t pos = 0; pos < length;) {
      line.begin_item();
      if (starts_part_reference(bytes[pos]) && pos + 1 < length) {
        emit_ref(out, letter, uint32_t(((bytes[pos] >> 1) << 8) | bytes[pos + 1]));
        pos += 2;
        continue;
      }
      const int32_t token = std::min(std::max(1, code_length(kind, bytes[pos])), length - pos);
      emit_bytes_of_token(out, bytes + pos, token);
      pos += token;
    }
    line.finish();
  }
}

void write_parts(const StreamTables& stream, StreamKind kind, OutputBuffer& out) {
  const char letter = stream_letter(kind);
  if (kind == StreamKind::noise) {
    for (int32_t part = 0; part < stream.segment_count; ++part) {
      if (!is_written(stream, part)) continue;
      emit_label_line(out, letter, 'p', uint32_t(part));
      write_noise_part(stream, part, out);
    }
    return;
  }
  const EntryIndex entries(stream);
  for (int32_t part = 0; part < stream.segment_count; ++part) {
    if (!is_written(stream, part)) continue;
    emit_label_line(out, letter, 'p', uint32_t(part));
    write_shared_part(stream, kind, part, entries, out);
  }
}

void write_wave_lists(const WaveTables& waves, OutputBuffer& out) {
  for (int32_t list = 0; list < waves.wave_list_count; ++list) {
    if (waves.wave_list_same[list] != list) continue;
    emit_label(out, "wl", uint32_t(list));
    emit_newline(out);
    const uint8_t* bytes = waves.list_bytes(list);
    ItemLineWriter line(out, kWaveBytesPerLine);
    for (int32_t i = 0; i < waves.wave_list_length[list]; ++i) {
      line.begin_item();
      emit_byte_value(out, bytes[i]);
    }
    line.finish();
  }
}

int64_t pattern_list_bytes(const StreamTables& stream) {
  int64_t bytes = 0;
  for (int32_t list = 0; list < stream.list_count; ++list) {
    if (stream.list_same[list] == list) bytes += stream.list_length[list];
  }
  return bytes;
}

// A written part ends with a zero byte, or with the two bytes of its jump into a shared tail.
int64_t part_bytes(const StreamTables& stream, StreamKind kind) {
  int64_t bytes = 0;
  for (int32_t part = 0; part < stream.segment_count; ++part) {
    if (!is_written(stream, part)) continue;
    const bool shares = kind != StreamKind::noise && stream.share_flag[part];
    bytes += (shares ? own_byte_count(stream, part) + 2 : stream.part_length[part] + 1);
  }
  return bytes;
}

int64_t wave_list_bytes(const WaveTables& waves) {
  int64_t bytes = 0;
  for (int32_t list = 0; list < waves.wave_list_count; ++list) {
    if (waves.wave_list_same[list] == list) bytes += waves.wave_list_length[list];
  }
  return bytes;
}

}  // namespace convzbl
