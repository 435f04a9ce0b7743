// Structural facts of whole modules made from larger generated tables: every reference names
// a label that is defined, every label is defined once, every line ends in CR LF.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "output/buffer_text.h"
#include "output/code_tokens.h"
#include "output/module_fixture.h"
#include "output/module_labels.h"
#include "output/song_module.h"

namespace convzbl {
namespace {

using testing::Bytes;
using testing::ModuleFixture;

// First bytes of codes of each stream, with the lengths the stream's rule gives them.
Bytes code_starts(StreamKind kind) {
  // A code's length follows from the stream and its first byte, so codes() takes the first byte
  // from here and fills the rest at random. All values are even, which keeps them apart from the
  // odd first byte that add_lists gives a part reference.
  switch (kind) {
    case StreamKind::scc:
      return {0x10, 0x14, 0x08, 0xA2, 0x22, 0x16, 0x0E, 0x02};
    case StreamKind::tone:
      return {0x10, 0x14, 0x08, 0xA2, 0x06, 0x0E, 0x02};
    case StreamKind::envelope:
      return {0x00, 0x04, 0x08, 0xE2, 0xA2, 0x0E, 0x06};
    case StreamKind::noise:
      return {0x00, 0x04, 0x08, 0x02, 0x06};
  }
  return {};
}

// Fills the tables of one stream. add_parts has to run before add_lists, because the lists spread
// segment_count parts and read part_inlined, which add_parts settles last.
class StreamGenerator {
 public:
  StreamGenerator(std::mt19937& random, StreamKind kind) : random_(random), kind_(kind) {}

  Bytes codes(int count) {
    const Bytes starts = code_starts(kind_);
    Bytes bytes;
    for (int i = 0; i < count; ++i) {
      const uint8_t first = starts[random_() % starts.size()];
      bytes.push_back(first);
      for (int n = 1; n < code_length(kind_, first); ++n) bytes.push_back(uint8_t(random_()));
    }
    return bytes;
  }

  // Offsets at which codes of the part's bytes start, as the writer cuts them.
  std::vector<int32_t> boundaries(const StreamTables& s, int32_t part) {
    std::vector<int32_t> offsets;
    const uint8_t* bytes = &s.part_pool[s.part_offset[part]];
    for (int32_t pos = 0; pos < s.part_length[part]; pos += code_length(kind_, bytes[pos])) {
      offsets.push_back(pos);
    }
    return offsets;
  }

  // Parts used once each; about a third of them end in a tail of an earlier part, taken at any
  // code boundary of that part's bytes, also inside a tail the earlier part borrowed itself.
  void add_parts(StreamTables& s, int count) {
    for (int i = 0; i < count; ++i) {
      Bytes own = codes(int(random_() % 7));
      const bool share = kind_ != StreamKind::noise && i > 0 && random_() % 3 == 0;
      if (share) {
        const int32_t owner = int32_t(random_() % uint32_t(i));
        // No part is empty, since own gets one code when no tail is taken. So starts holds at
        // least offset 0, and the modulo below never divides by zero.
        const std::vector<int32_t> starts = boundaries(s, owner);
        const int32_t offset = starts[random_() % starts.size()];
        const int32_t tail = s.part_length[owner] - offset;
        // A tail under 4 bytes is not shared, and the part is added with its own codes alone. As
        // an owner is at least as long as the tail, the length test at the end of this method
        // never inlines a part that another one borrows from.
        if (tail >= 4) {
          Bytes bytes = own;
          for (int32_t b = offset; b < s.part_length[owner]; ++b) {
            bytes.push_back(s.part_pool[s.part_offset[owner] + b]);
          }
          testing::add_sharing_part(s, bytes, owner, offset, int32_t(own.size()));
          continue;
        }
      }
      if (own.empty()) own = codes(1);
      testing::add_part(s, own);
    }
    for (int32_t p = 0; p < s.segment_count; ++p) {
      s.part_inlined[p] = (!s.share_flag[p] && s.part_refs[p] == 1) || s.part_length[p] < 4;
    }
  }

  // One list per channel and position, each playing a run of the parts in order; identical
  // lists are merged.
  void add_lists(StreamTables& s, int channels, int positions) {
    const int32_t lists = channels * positions;
    int32_t part = 0;
    for (int32_t n = 0; n < lists; ++n) {
      Bytes bytes;
      // The division rounds down and the final list takes what is left. For 700 parts, 5 channels
      // and 24 positions, 119 lists step over 5 parts each and the last over 105. With 256
      // positions there are 1280 lists, so the quotient is 0 and the last list covers all 700.
      const int32_t last = n + 1 == lists ? s.segment_count : part + s.segment_count / lists;
      for (; part < last; ++part) {
        if (s.part_inlined[part]) {
          const uint8_t* b = &s.part_pool[s.part_offset[part]];
          bytes.insert(bytes.end(), b, b + s.part_length[part]);
        } else {
          // A reference is two bytes: the high byte of the part number times two plus one, then
          // the low byte. Part 300 is 12Ch: the shift gives 2, the mask keeps it, and the result
          // is 03h,2Ch.
          bytes.push_back(uint8_t(((part >> 7) & 0xFE) | 1));
          bytes.push_back(uint8_t(part & 0xFF));
        }
      }
      // About a quarter of the lists drop their run for a single code. The part counter has
      // already moved on, so the parts of a dropped run appear in no list. The repeated single
      // codes also give same_list something to merge.
      if (bytes.empty() || random_() % 4 == 0) bytes = {code_starts(kind_)[0]};
      testing::add_list(s, bytes, same_list(s, bytes));
      // Lists are numbered channel by channel: with 24 positions, list 30 belongs to channel 1,
      // position 6.
      s.track_list[n / positions][n % positions] = s.list_same[n];
    }
  }

 private:
  static int32_t same_list(const StreamTables& s, const Bytes& bytes) {
    // Searching from the front returns the earliest equal list, so duplicates all point to the
    // first copy; -1 means the list is new.
    for (int32_t m = 0; m < s.list_count; ++m) {
      if (s.list_length[m] != int32_t(bytes.size())) continue;
      if (std::equal(bytes.begin(), bytes.end(), &s.list_pool[s.list_offset[m]])) return m;
    }
    return -1;
  }

  // A reference, so the generators of one song continue a single random sequence instead of
  // repeating each other's draws.
  std::mt19937& random_;
  StreamKind kind_;
};

std::unique_ptr<ModuleFixture> generated_song(uint32_t seed, int positions) {
  std::mt19937 random(seed);
  auto f = std::make_unique<ModuleFixture>();
  f->positions.pn = positions;
  for (int p = 0; p < positions; ++p) f->positions.pos_length[p] = 1 + int32_t(random() % 900);
  f->restart_position = 3;
  f->start_position = 1;
  f->settings.waves_ahead = seed % 2 == 1;
  f->kit.used[2] = f->kit.samples_used = true;

  f->waves.wave_count = 40;
  for (int i = 0; i < 40; ++i) {
    f->waves.wave_table[i].fill(uint8_t(i));
    f->waves.wave_used[i] = random() % 2;
  }
  for (int n = 0; n < 5 * positions; ++n) {
    Bytes list = {0xC0, uint8_t(random() % 40)};
    for (int i = int(random() % 30); i > 0; --i) list.push_back(uint8_t(random() % 0x40));
    list.push_back(0);
    if (random() % 3 == 0) list = {0x00};
    int32_t same = -1;
    for (int m = 0; m < n && same < 0; ++m) {
      if (f->waves.wave_list_length[m] == int32_t(list.size()) &&
          std::equal(list.begin(), list.end(), f->waves.list_bytes(m))) {
        same = m;
      }
    }
    testing::add_wave_list(f->waves, list, same);
    f->waves.wave_track[n / positions][n % positions] = f->waves.wave_list_same[n];
  }

  struct Stream {
    StreamTables& tables;
    StreamKind kind;
    int channels;
    int parts;
  };
  for (const Stream& s : {Stream{f->scc, StreamKind::scc, 5, 700},
                          {f->tone, StreamKind::tone, 3, 400},
                          {f->noise, StreamKind::noise, 1, 120},
                          {f->envelope, StreamKind::envelope, 1, 150}}) {
    StreamGenerator generator(random, s.kind);
    generator.add_parts(s.tables, s.parts);
    generator.add_lists(s.tables, s.channels, positions);
  }
  return f;
}

TEST(ModuleStructure, EveryReferenceNamesALabelDefinedOnce) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    const auto f = generated_song(seed, seed == 3 ? 256 : 24);
    OutputBuffer out(1 << 24);
    write_song_module(f->input(), out);
    ASSERT_FALSE(out.overflowed());
    const std::string text = testing::buffer_text(out);
    const testing::ModuleLabels labels = testing::scan_module(text);

    EXPECT_EQ(labels.lines_without_crlf, 0) << "seed " << seed;
    EXPECT_GT(labels.cad_references, 100) << "seed " << seed;
    for (const auto& [label, count] : labels.defined) {
      EXPECT_EQ(count, 1) << label << " seed " << seed;
    }
    for (const std::string& name : labels.referenced) {
      EXPECT_EQ(labels.defined.count(name), 1u) << name << " seed " << seed;
    }
    // Entry labels are only made for jumps, so each one is used.
    for (const auto& [label, count] : labels.defined) {
      // The scan stores an entry label with its part in front, as in cp0000.j0003, which is also
      // how a jump names it inside cad(...).
      if (label.find(".j") == std::string::npos) continue;
      EXPECT_NE(text.find("cad(" + label + ")"), std::string::npos) << label;
    }
  }
}

}  // namespace
}  // namespace convzbl
