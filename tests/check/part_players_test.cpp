// The channel machines on small code streams written as module text: what each tick plays.

#include "check/part_players.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "check/module_text_parser.h"
#include "check/wave_list_player.h"

namespace convzbl {
namespace {

// A module whose song data (phased at 4000h) holds the given lines; "list" labels the first.
ModuleImage data_module(const std::vector<std::string>& lines) {
  // The text carries its own cad block so that lines may use cad references. With the phase at
  // 4000h and "list" directly behind it, the first data byte is at 4000h, which is the base for
  // the addresses in the expected error messages.
  std::string text =
      "  ifndef cad  \r\n  macro cad 1 \r\n  exitmacro low ( high ( @1-4000h)*2+1),low @1\r\n"
      "  endm\r\n  endif\r\n\r\n  module song\r\n  output t.sd\r\n  phase 04000h\r\nlist\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  text += "  dephase\r\n  endmodule \r\n";
  ModuleImage image;
  const Status status = parse_module_text(text, image);
  EXPECT_TRUE(status.is_ok()) << status.message();
  return image;
}

using PeriodVolume = std::pair<int32_t, int32_t>;

// Plays `ticks` ticks of an SCC channel from the list; a failure is returned as its message.
std::string play_scc(const std::vector<std::string>& lines, int ticks,
                     std::vector<PeriodVolume>& played) {
  const ModuleImage image = data_module(lines);
  const ModuleMemory memory(image, 0);
  CodeStream codes(memory);
  codes.start_list(image.find_label("list")->address);
  SccChannelPlayer player;
  // The player is sampled after each successful tick. On a failure the ticks played so far stay in
  // the output, and the message is returned in place of the empty string.
  for (int t = 0; t < ticks; ++t) {
    const Status status = player.tick(codes);
    if (!status.is_ok()) return status.message();
    played.push_back({player.period, player.volume});
  }
  return "";
}

TEST(SccChannelPlayer, CodesGiveTheirTicks) {
  // The first case reads 016h,0ABh,00Ch as period 1ABh at volume 12 for one tick, 018h holds it
  // for two more, and 0A4h sets volume 10. In the volume case 042h raises 8 to 9, 0C2h lowers it
  // again, and 082h adds its signed next byte, 0FDh = -3, to reach 5. In the last case 044h is
  // heard before 054h, because the list goes on only after the end byte of the shared tail.
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::vector<PeriodVolume> ticks;
  } cases[] = {
      {"full code, short rest, volume",
       {"  byte 016h,0ABh,00Ch,018h,0A4h"},
       {{0x1AB, 12}, {0x1AB, 12}, {0x1AB, 12}, {0x1AB, 10}}},
      {"counted rest",
       {"  byte 006h,000h,001h,008h,003h,044h"},
       {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 4}}},
      // +3, then minus the remembered 3, plus it, minus it: a vibrato.
      {"remembered delta",
       {"  byte 016h,000h,008h,022h,003h,012h,032h,012h"},
       {{0x100, 8}, {0x103, 8}, {0x100, 8}, {0x103, 8}, {0x100, 8}}},
      // -2 over two ticks, then the repeat form (+ remembered) three more times.
      {"two-tick code and repeat",
       {"  byte 016h,000h,008h,02Ah,0FEh,002h,003h"},
       {{0x100, 8}, {0xFE, 8}, {0xFC, 8}, {0xFA, 8}, {0xF8, 8}, {0xF6, 8}}},
      {"volume fields",
       {"  byte 016h,000h,008h,042h,0C2h,082h,0FDh"},
       {{0x100, 8}, {0x100, 9}, {0x100, 8}, {0x100, 5}}},
      // The list calls p1, which ends by jumping into p2's tail; p2's end returns to the list.
      {"reference and shared tail",
       {"  byte cad(p1),054h", "p1", "  byte 016h,0ABh,00Ch", "  byte cad(p2.j0003)", "p2",
        "  byte 016h,011h,005h", ".j0003", "  byte 044h", "  byte 000h"},
       {{0x1AB, 12}, {0x1AB, 4}, {0x1AB, 5}}},
  };
  for (const auto& c : cases) {
    std::vector<PeriodVolume> played;
    // The expected ticks also set how long to play, so codes left after them would go unnoticed.
    EXPECT_EQ(play_scc(c.lines, int(c.ticks.size()), played), "") << c.name;
    EXPECT_EQ(played, c.ticks) << c.name;
  }
}

TEST(SccChannelPlayer, MalformedCodesFailWithAMessage) {
  // Addresses follow from the list starting at 4000h. A cad takes two bytes, which puts p1 at
  // 4002h. The reference 07Fh,0FFh decodes to 4000h + 3FFFh = 7FFFh, far past its two bytes of
  // data. The last case gives up after eight of its ten 0Ch codes, at 4008h, so a long run of
  // prefixes cannot stall a tick.
  const struct {
    const char* name;
    std::vector<std::string> lines;
    const char* message;
  } cases[] = {
      {"end byte in a list", {"  byte 000h"}, "End byte inside a pattern list at 4000h"},
      {"part jumping to itself",
       {"  byte cad(p1)", "p1", "  byte cad(p1)"},
       "References loop without a code near 4002h"},
      {"repeat count 0", {"  byte 022h,001h,002h,000h"}, "Repeat count 0 at 4002h"},
      {"code cut off by the end of the data",
       {"  byte 016h,0ABh"},
       "Module data ends before address 4002h"},
      {"reference outside the data",
       {"  byte 07Fh,0FFh"},
       "Reference at 4000h leads outside the song data"},
      {"prefixes without a tick",
       {"  byte 0Ch,0Ch,0Ch,0Ch,0Ch,0Ch,0Ch,0Ch,0Ch,0Ch"},
       "Too many zero-tick codes before 4008h"},
  };
  for (const auto& c : cases) {
    std::vector<PeriodVolume> played;
    // Three ticks leave room for codes that play before the bad one: the repeat case first plays
    // 022h,001h and fails only on the next code.
    EXPECT_EQ(play_scc(c.lines, 3, played), c.message) << c.name;
  }
}

TEST(ToneAndNoisePlayers, MixerCodesAndMarkers) {
  const ModuleImage image =
      data_module({"  byte 01Eh,016h,0A8h,010h,08Eh,084h", "noise", "  byte 01Eh,08Ah,0FCh"});
  const ModuleMemory memory(image, 0);
  // Both streams read the same memory but keep their own positions, so their ticks may be mixed
  // freely.
  CodeStream tone_codes(memory), noise_codes(memory);
  tone_codes.start_list(image.find_label("list")->address);
  noise_codes.start_list(image.find_label("noise")->address);
  ToneChannelPlayer tone;
  NoisePlayer noise;
  // One tick takes in the mixer code and the full code behind it, since a mixer code uses no time
  // of its own. In the mixer value, 1 stands for tone on and 2 for noise on.
  ASSERT_TRUE(tone.tick(tone_codes).is_ok());
  EXPECT_EQ(tone.mixer, 2);  // tone off, noise on
  EXPECT_EQ(tone.period, 0x1A8);
  EXPECT_EQ(tone.volume, 16);
  ASSERT_TRUE(tone.tick(tone_codes).is_ok());
  EXPECT_EQ(tone.mixer, 1);  // noise off, tone on
  EXPECT_EQ(tone.volume, 16);
  ASSERT_TRUE(noise.tick(noise_codes).is_ok());
  EXPECT_EQ(noise.marker, 3);
  EXPECT_EQ(noise.period, 17);
  // The marker belongs to a single tick: it reads 3 after the first and is back to 0 here.
  ASSERT_TRUE(noise.tick(noise_codes).is_ok());
  EXPECT_EQ(noise.marker, 0);
}

TEST(EnvelopePlayer, FullAndDeltaCodesWriteShapes) {
  const ModuleImage image =
      data_module({"  byte 0DEh,020h,001h,062h,001h,0E2h,001h,00Eh,00Eh,000h,040h"});
  const ModuleMemory memory(image, 0);
  CodeStream codes(memory);
  codes.start_list(image.find_label("list")->address);
  EnvelopePlayer envelope;
  // Periods are stored low byte first, so 020h,001h is 0120h and 000h,040h is 4000h, while the two
  // delta codes add 1 each. Writing the shape restarts the envelope on the AY chip, so writing 6
  // again in the second tick counts as an event. The last tick changes the period alone: shape
  // still reads 14, but written is false.
  const struct {
    int32_t period;
    uint8_t shape;
    bool written;
  } ticks[] = {{0x120, 6, true}, {0x121, 6, true}, {0x122, 14, true}, {0x4000, 14, false}};
  for (const auto& t : ticks) {
    ASSERT_TRUE(envelope.tick(codes).is_ok());
    EXPECT_EQ(envelope.period, t.period);
    EXPECT_EQ(envelope.shape, t.shape);
    EXPECT_EQ(envelope.shape_written, t.written);
  }
}

TEST(WaveListPlayer, StepsRepeatsAndSets) {
  // In the first case 0C0h,005h sets 5 for one tick, 009h steps to 6 for two ticks, and 0A2h
  // repeats that step three times, up to 9. In the second the low bits of 0C2h and 0C1h lengthen
  // the set to three and two ticks. The value 300 = 12Ch shows that numbers above one byte work,
  // and in the last case 082h holds 5 for three ticks before 048h steps down.
  const struct {
    const char* bytes;
    std::vector<int32_t> current;
  } cases[] = {
      {"0C0h,005h,009h,0A2h", {5, 6, 6, 7, 7, 8, 8, 9, 9}},
      {"0C2h,003h,0C1h,009h,0C1h,003h", {3, 3, 3, 9, 9, 3, 3}},
      {"0C0h,005h,010h,0D0h", {5, 6, 7, 5}},
      {"0E0h,02Ch,000h", {300, 300, 300}},
      {"0C0h,005h,082h,048h", {5, 5, 5, 5, 4}},
  };
  for (const auto& c : cases) {
    const ModuleImage image = data_module({std::string("  byte ") + c.bytes});
    const ModuleMemory memory(image, 0);
    WaveListPlayer player;
    ASSERT_TRUE(player.start_list(image.find_label("list")->address).is_ok());
    std::vector<int32_t> current;
    for (std::size_t t = 0; t < c.current.size(); ++t) {
      ASSERT_TRUE(player.tick(memory).is_ok()) << c.bytes;
      current.push_back(player.current);
    }
    EXPECT_EQ(current, c.current) << c.bytes;
  }
}

TEST(SamplePlayback, FramesFollowTheSpeedMaskLoopsAndEnd) {
  // Frame A, frame B, loop back to A; a second file ends after one frame.
  std::vector<uint8_t> looping;
  for (const uint8_t fill : {0x11, 0x22}) {
    looping.insert(looping.end(), {0x00, 0x04});
    looping.insert(looping.end(), 32, fill);
  }
  // The loop entry ends in a signed word, low byte first: -68 is 0FFBCh. Each frame takes 2 + 32 =
  // 34 bytes, so 68 back from this entry is the start of frame A.
  looping.insert(looping.end(), {0x00, 0x80, uint8_t(-68), 0xFF});
  std::vector<uint8_t> ending = {0x00, 0x04};
  ending.insert(ending.end(), 32, 0x33);
  ending.insert(ending.end(), {0x00, 0xC0});
  std::array<SampleFile, 16> files;
  files[0] = looping;
  files[1] = ending;

  SamplePlayback sample;
  sample.playing = sample.just_started = true;
  sample.speed_mask = 2;
  // 0Fh has bit 1 set too, but the first call after a start shows frame A whatever the phase. 01h
  // lacks the bit and holds A, 13h moves on to B, and 07h meets the loop entry and shows A again
  // within the same call.
  const uint8_t phases[] = {0x0F, 0x01, 0x13, 0x07};  // bit 1 set in the third and fourth
  const uint8_t frames[] = {0x11, 0x11, 0x22, 0x11};
  for (int t = 0; t < 4; ++t) {
    ASSERT_TRUE(play_sample_frame(sample, files, phases[t]).is_ok());
    EXPECT_TRUE(sample.playing);
    EXPECT_EQ(sample.frame[0], frames[t]) << t;
  }
  SamplePlayback once;
  once.playing = once.just_started = true;
  once.number = 1;
  ASSERT_TRUE(play_sample_frame(once, files, 1).is_ok());
  EXPECT_EQ(once.frame[31], 0x33);
  // Reaching the end entry is a normal finish: the call succeeds and only clears playing.
  ASSERT_TRUE(play_sample_frame(once, files, 1).is_ok());
  EXPECT_FALSE(once.playing);

  // No file was stored for number 5, so playing it has to return an error that names the sample.
  SamplePlayback missing;
  missing.playing = true;
  missing.number = 5;
  EXPECT_EQ(play_sample_frame(missing, files, 1).message(),
            "Sample 5 is played but its sample file is missing");
}

}  // namespace
}  // namespace convzbl
