// Plays the SCC pattern lists back, code by code, the way the replay routine reads them, and
// checks that every tick of every channel ends with the period and volume of the snapshots.
// The input is a random replay with notes, slides, vibrato-like steps, volume changes,
// silences and sample commands; the lists go through identical parts, tail sharing and
// references, so this covers the encoder and the dictionary together.

#include <gtest/gtest.h>

#include <random>

#include "compile/part_dictionary.h"
#include "compile/scc_encoder.h"
#include "compile/scc_stream.h"
#include "support/stream_fixture.h"

namespace convzbl {
namespace {

using testing::Bytes;

constexpr uint32_t kTicks = 4000;

// Carries period, volume and step per channel from tick to tick, so the log moves as a replay
// would. Period stays in 0..4095 and volume in 0..15. The order of the random draws is part of the
// result: an added or moved draw changes the whole replay for a given seed.
void fill_random_replay(std::mt19937& random, SnapshotTables& ticks) {
  const auto chance = [&](int one_in) { return random() % uint32_t(one_in) == 0; };
  ticks.tick_count = kTicks;
  int32_t period[kSccChannels] = {};
  int32_t volume[kSccChannels] = {};
  int32_t step[kSccChannels] = {};
  for (uint32_t t = 0; t < kTicks; ++t) {
    SccControlRegisters& registers = ticks.scc_registers_log.at(t);
    registers = SccControlRegisters{};
    for (int k = 0; k < kSccChannels; ++k) {
      SccTickFlagBits& flags = ticks.scc_tick_flags_log.at(t, k);
      flags = SccTickFlagBits{};
      SccChannelTick& channel = ticks.scc_channel_log.at(t, k);
      channel = SccChannelTick{};
      channel.wave_speed = uint8_t(1u << (random() % 9));
      SccSampleTick& sample = ticks.scc_sample_tick_log.at(t, k);
      sample = SccSampleTick{};
      SccSampleEventBits& events = ticks.scc_sample_events_log.at(t, k);
      events = SccSampleEventBits{};

      if (chance(25)) {
        flags.note_set = 1;
        period[k] = int32_t(random() % 4096);
        volume[k] = 1 + int32_t(random() % 15);
        // One note in eight draws a step of -150..150, which can exceed the signed byte a delta
        // code carries; the others draw -3..3, including 0 for a held period.
        step[k] = chance(8) ? int32_t(random() % 301) - 150 : int32_t(random() % 7) - 3;
      } else {
        // The clamp shortens a move at the ends of the range: period 4090 with step 100 stops at
        // 4095, a change of 5, and the next tick changes nothing unless the step has flipped.
        period[k] = std::clamp(period[k] + step[k], 0, 4095);
        if (chance(4)) step[k] = -step[k];
        if (chance(10)) volume[k] = std::clamp(volume[k] + int32_t(random() % 3) - 1, 0, 15);
        if (chance(30)) volume[k] = int32_t(random() % 16);
      }
      flags.slide_set = chance(40) ? 1 : 0;
      if (chance(20)) {
        sample.state = uint8_t(0x20 | (random() % 16));
        sample.kind = uint8_t(random() % 4);
        events.started = chance(2);
        events.stopped = chance(3);
        events.speed_set = chance(3);
        events.kind_changed = chance(3);
      }
      // A silent channel's period register moves freely; the stream must not show it.
      const int32_t written = volume[k] == 0 ? int32_t(random() % 4096) : period[k];
      // The low byte goes first and the high byte holds the top four bits, so 0x1AB is stored as
      // 0xAB, 0x01.
      registers.period[k][0] = uint8_t(written & 0xFF);
      registers.period[k][1] = uint8_t(written >> 8);
      registers.volume[k] = uint8_t(volume[k]);
    }
  }
}

// The bytes a list names: inline codes as they are, references expanded into the part's
// own bytes followed by the tail it jumps to.
void append_part(const StreamTables& scc, int32_t part, int32_t from, Bytes& out) {
  // A part with a shared tail has only its first own_length bytes in the pool; the rest is read
  // from another part.
  const int32_t end = scc.share_flag[part] ? scc.own_length[part] : scc.part_length[part];
  const uint8_t* bytes = scc.part_pool.data() + scc.part_offset[part];
  out.insert(out.end(), bytes + from, bytes + end);
  // Every jump must land in bytes the owner writes out itself.
  if (scc.share_flag[part]) {
    const int32_t owner = scc.share_part[part];
    const int32_t owner_end =
        scc.share_flag[owner] ? scc.own_length[owner] : scc.part_length[owner];
    // The comparison is strict because an offset equal to owner_end already points past the
    // owner's own bytes. A failure returns from this call only, so the caller goes on with a
    // shorter list.
    ASSERT_LT(scc.share_offset[part], owner_end);
    // The owner may itself share its tail, so this follows the chain until it reaches a part that
    // is written out in full.
    append_part(scc, owner, scc.share_offset[part], out);
  }
}

Bytes expand_list(const StreamTables& scc, int32_t list) {
  const Bytes bytes = testing::list_bytes(scc, list);
  Bytes out;
  for (std::size_t i = 0; i < bytes.size();) {
    // An odd byte at a code boundary starts a two-byte reference; inline codes start with an even
    // byte.
    if (bytes[i] & 1) {
      const int32_t part = referenced_part(bytes[i], bytes[i + 1]);
      // This function returns a value, so it can only use EXPECT checks; the ASSERT forms need a
      // void function.
      EXPECT_NE(scc.part_refs[part], 0);
      EXPECT_EQ(scc.part_inlined[part], 0);
      append_part(scc, part, 0, out);
      i += 2;
    } else {
      const std::size_t length = std::size_t(scc_code_length(bytes[i]));
      // The code is copied together with its operands, so an odd operand byte is not taken for a
      // reference.
      out.insert(out.end(), bytes.begin() + long(i), bytes.begin() + long(i + length));
      i += length;
    }
  }
  return out;
}

// Holds what one channel keeps between codes. Delta codes are relative, so period and volume must
// be right before the first list is played.
struct Player {
  int32_t period = 0;
  int32_t volume = 0;
  // The last explicit period delta, which later codes add or subtract without carrying a byte for
  // it.
  int32_t remembered = 0;
  uint8_t last_delta = 0;

  // Applies one tick of a delta code: bits 4-5 choose the period move and bits 6-7 the volume
  // move, with 0 for no change. After 0x22 with d = -2, a 0x12 subtracts the remembered -2 and so
  // brings the period back up by 2.
  void delta_tick(uint8_t b, int32_t d, int32_t e) {
    switch ((b >> 4) & 3) {
      case 1:
        period -= remembered;
        break;
      case 2:
        remembered = d;
        period += d;
        break;
      case 3:
        period += remembered;
        break;
    }
    switch ((b >> 6) & 3) {
      case 1:
        ++volume;
        break;
      case 2:
        volume += e;
        break;
      case 3:
        --volume;
        break;
    }
  }

  // Plays the codes; after each tick calls check(ticks played so far).
  template <typename Check>
  void play(const Bytes& codes, Check check) {
    int32_t played = 0;
    const auto tick = [&] { check(played++); };
    for (std::size_t i = 0; i < codes.size();) {
      const uint8_t b = codes[i];
      if ((b & 7) == 0) {
        // Short rests encode their length in the byte: 0x10 is 1 tick and 0xF8 is 30. By this
        // formula 0x08 would be 0 ticks, so it serves as the long form with a count byte, where 0
        // means 256.
        int32_t rest = b / 8 - 1;
        if (b == 0x08) {
          rest = codes[i + 1] == 0 ? 256 : codes[i + 1];
          ++i;
        }
        for (int32_t n = 0; n < rest; ++n) tick();
        ++i;
      } else if ((b & 0x0F) == 0x04) {
        volume = b >> 4;
        tick();
        ++i;
      } else if ((b & 0x0F) == 0x0C) {
        ++i;  // sample prefixes take no tick
      } else if ((b & 7) == 6) {
        // An absolute code: 0x16 0xAB 0x0C sets period 0x1AB and volume 12. It leaves the
        // remembered delta alone.
        period = (b >> 4) * 256 + codes[i + 1];
        volume = codes[i + 2];
        // Bit 3 announces a fourth byte, which is stepped over because it affects neither period
        // nor volume.
        i += (b & 8) ? 4 : 3;
        tick();
      } else if (b == 0x02) {
        // The repeat form of the last delta code: an explicit delta is added again.
        const uint8_t r = ((last_delta >> 4) & 3) == 2 ? uint8_t(last_delta | 0x30) : last_delta;
        for (int32_t n = 0; n < codes[i + 1]; ++n) {
          // With e passed as 0, a repeat does not apply an explicit volume step again, while steps
          // of 1 up or down are repeated.
          delta_tick(r, 0, 0);
          tick();
        }
        i += 2;
      } else {
        ASSERT_EQ(b & 7, 2) << "byte " << i;
        std::size_t at = i + 1;
        // Operands are present only for fields equal to 2, the period's before the volume's, and
        // are signed: 0xFE is -2. The index ends up behind the last one present.
        const int32_t d = ((b >> 4) & 3) == 2 ? int8_t(codes[at++]) : 0;
        const int32_t e = ((b >> 6) & 3) == 2 ? int8_t(codes[at++]) : 0;
        last_delta = uint8_t(b & ~0x08);
        delta_tick(b, d, e);
        tick();
        // Bit 3 plays the code for a second tick, with an explicit delta now taken from memory:
        // 0x2A 0xFE lowers the period by 2 twice.
        if (b & 8) {
          delta_tick(uint8_t(((b >> 4) & 3) == 2 ? (b | 0x30) : b), 0, 0);
          tick();
        }
        i = at;
      }
    }
  }
};

TEST(SccStreamPlayback, ListsReproduceEveryTick) {
  std::mt19937 random(4321);
  for (int round = 0; round < 5; ++round) {
    SnapshotTables ticks(kTicks);
    SccDeltas deltas(kTicks);
    fill_random_replay(random, ticks);
    PositionTable positions;
    for (int32_t start = 0; start < int32_t(kTicks);) {
      // Positions of 1 to 600 ticks follow each other without gaps, and the last is trimmed to end
      // at kTicks.
      const int32_t length = std::min<int32_t>(1 + int32_t(random() % 600), kTicks - start);
      positions.pos_start[std::size_t(positions.pn)] = start;
      positions.pos_length[std::size_t(positions.pn++)] = length;
      start += length;
    }
    StreamTables scc(kSccStreamLimits);
    ASSERT_TRUE(build_scc_parts(ticks, positions, deltas, scc).is_ok());
    ASSERT_TRUE(build_pattern_lists(positions, scc).is_ok());

    int shared = 0;
    for (int32_t i = 0; i < scc.segment_count; ++i) shared += scc.share_flag[i];
    // Without at least one shared tail the jump checks in append_part would never run.
    EXPECT_GT(shared, 0);

    for (int k = 0; k < kSccChannels; ++k) {
      // One player goes through all positions of a channel, so its state carries over from list to
      // list. The expected registers are read after build_scc_parts has worked on the same tables,
      // so any change it makes to them counts.
      Player player;
      const SccControlRegisters& first = ticks.scc_registers_log.at(0);
      player.period = first.period[k][0] + 256 * first.period[k][1];
      player.volume = first.volume[k];
      for (int32_t p = 0; p < positions.pn; ++p) {
        const Bytes codes = expand_list(scc, scc.track_list[k][p]);
        const int32_t start = positions.pos_start[std::size_t(p)];
        int32_t played = 0;
        player.play(codes, [&](int32_t i) {
          // Counted before the range check, so a list that plays too long is reported by the count
          // below instead of being compared with the next position's ticks.
          played = i + 1;
          if (i >= positions.pos_length[std::size_t(p)]) return;
          const SccControlRegisters& r = ticks.scc_registers_log.at(uint32_t(start + i));
          ASSERT_EQ(player.period, r.period[k][0] + 256 * r.period[k][1])
              << "round " << round << ", channel " << k << ", tick " << start + i;
          ASSERT_EQ(player.volume, r.volume[k])
              << "round " << round << ", channel " << k << ", tick " << start + i;
        });
        ASSERT_EQ(played, positions.pos_length[std::size_t(p)])
            << "round " << round << ", channel " << k << ", position " << p;
      }
    }
  }
}

}  // namespace
}  // namespace convzbl
