/*
 * Compares the output of encode_wave_list byte for byte with lists worked out by hand. A sequence
 * goes in with one entry a tick, where -1 means no change, and the helper returns just the bytes
 * the encoder reports as written. One test runs a table of short sequences, the other a
 * full-length sequence that needs the whole buffer.
 */
#include "compile/waves/wave_list_encoding.h"

#include <gtest/gtest.h>

#include <vector>

#include "compile/waves/wave_tables.h"

namespace convzbl::testing {
namespace {

using Bytes = std::vector<uint8_t>;
using Values = std::vector<WaveSeqEntry>;

Bytes encode(const Values& values) {
  uint8_t out[kWaveListBytes];
  const int length = encode_wave_list(values.data(), int(values.size()), out);
  return Bytes(out, out + length);
}

Values with_no_change(Values values, int ticks) {
  values.insert(values.end(), ticks, -1);
  return values;
}

// Each step with its gap codes to the same byte 09, so 35 steps become one 09, then BF for 32
// repeats and A1 for the last 2.
Values steps_with_gaps(int first, int steps) {
  Values values = {WaveSeqEntry(first)};
  for (int i = 1; i <= steps; ++i) {
    values.push_back(WaveSeqEntry(first + i));
    values.push_back(-1);
  }
  return values;
}

struct Case {
  const char* name;
  Values values;
  Bytes bytes;
};

TEST(WaveListEncodingTest, Sequences) {
  // In these bytes C0 to CF set the number in the next byte, E0 to EF do so plus 256, and D0 to DF
  // return to the number last set that way; the low four bits are the wait after it. Below 80,
  // bits 3 to 5 count steps of one, bit 6 turns them downwards and the low three bits wait: 52 is
  // two down, then 2 ticks. 80 to 9F wait 1 to 32 ticks, A0 to BF repeat the last step byte 1 to
  // 32 times, and 00 leaves the rest unchanged.
  const std::vector<Case> cases = {
      {"empty position", {}, {0x00}},
      {"never changes", with_no_change({}, 10), {0x00}},
      {"steps repeated to the end", {5, 6, -1, 7, -1, 8, -1, 9, -1}, {0xC0, 0x05, 0x09, 0xA2}},
      {"absolute again, not the base",
       {3, -1, -1, 9, -1, 3, -1},
       {0xC2, 0x03, 0xC1, 0x09, 0xC1, 0x03}},
      {"back to the base", {5, 6, 7, 5}, {0xC0, 0x05, 0x10, 0xD0}},
      {"base with a short wait", with_no_change({5, 6, 7, 5}, 3), {0xC0, 0x05, 0x10, 0xD3}},
      {"base with a wait to the end",
       with_no_change({5, 6, 7, 5}, 20),
       {0xC0, 0x05, 0x10, 0xD0, 0x00}},
      {"waveform 300", {300}, {0xE0, 0x2C}},
      {"waveform 300 then a wait", {300, -1, -1}, {0xE2, 0x2C}},
      {"waveform 511", {511}, {0xE0, 0xFF}},
      {"three steps at the end", {5, 6, 7, 8}, {0xC0, 0x05, 0x18}},
      {"three steps, three ticks follow", with_no_change({5, 6, 7, 8}, 3), {0xC0, 0x05, 0x1B}},
      {"three steps, seven ticks follow", with_no_change({5, 6, 7, 8}, 7), {0xC0, 0x05, 0x1F}},
      {"three steps, ten ticks follow", with_no_change({5, 6, 7, 8}, 10), {0xC0, 0x05, 0x1F, 0x00}},
      {"set on the last tick", {-1, 4}, {0x80, 0xC0, 0x04}},
      {"wait of 32",
       {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 5},
       {0x9F, 0xC0, 0x05}},
      {"wait of 40",
       [] {
         // One wait byte covers 32 ticks at most, so 40 is split into 32 (9F) and 8 (87).
         Values v(40, -1);
         v.push_back(5);
         return v;
       }(),
       {0x9F, 0x87, 0xC0, 0x05}},
      {"wait of 33",
       [] {
         Values v(33, -1);
         v.push_back(5);
         return v;
       }(),
       {0x9F, 0x80, 0xC0, 0x05}},
      {"wait of 15 rides on the set",
       [] {
         Values v = with_no_change({5}, 15);
         v.push_back(6);
         return v;
       }(),
       {0xCF, 0x05, 0x08}},
      {"wait of 20 is coded apart",
       [] {
         // 20 ticks do not fit the four wait bits of the set, so it carries 0 and 93 holds the
         // whole wait (13h + 1).
         Values v = with_no_change({5}, 20);
         v.push_back(6);
         return v;
       }(),
       {0xC0, 0x05, 0x93, 0x08}},
      {"steps down then the base", {9, 8, 7, -1, -1, 9}, {0xC0, 0x09, 0x52, 0xD0}},
      {"nine steps to the end", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0xC0, 0x00, 0x38, 0x10}},
      {"nine steps, then a wait", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1}, {0xC0, 0x00, 0x38, 0x11}},
      {"single repetition inside the list stays",
       {5, 6, -1, 7, -1, 9},
       {0xC0, 0x05, 0x09, 0x09, 0xC0, 0x09}},
      {"single repetition at the end is a repeat", {5, 6, -1, 7, -1}, {0xC0, 0x05, 0x09, 0xA0}},
      {"the number byte of a set is not a step", {9, 10, -1, 11, -1}, {0xC0, 0x09, 0x09, 0xA0}},
      {"35 equal steps", steps_with_gaps(0, 35), {0xC0, 0x00, 0x09, 0xBF, 0xA1}},
  };
  for (const Case& c : cases) EXPECT_EQ(encode(c.values), c.bytes) << c.name;
}

TEST(WaveListEncodingTest, LongestListFillsItsSpace) {
  // Every tick an absolute set: two bytes a tick, the most a list can take.
  Values values;
  // Neighbours differ by at least 101, so no step fits, and the number last set is always the
  // neighbour, so no return to it fits either.
  for (int k = 0; k < kWaveSeqTicks; ++k) values.push_back(k % 2 == 0 ? 0 : 100 + k % 300);
  const Bytes bytes = encode(values);
  ASSERT_EQ(bytes.size(), std::size_t(kWaveListBytes));
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), Bytes({0xC0, 0x00, 0xC0, 101}));
  // Tick 199 holds 100 + 199 = 299, which needs the ninth bit in the first byte.
  EXPECT_EQ(Bytes(bytes.begin() + 398, bytes.begin() + 400), Bytes({0xE0, 299 - 256}));
  EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), Bytes({0xC0, 223}));
}

}  // namespace
}  // namespace convzbl::testing
