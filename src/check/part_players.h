#pragma once
// The channel machines of the replay routine: each reads the codes of its stream one tick at
// a time and keeps what its registers hold. A multi-tick code (a rest, a two-tick delta, a
// repeat run) leaves ticks pending, which the next calls use before reading further.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "check/code_stream.h"
#include "common/status.h"

namespace convzbl {

// Ticks of the current code still to play; a position may start only with none left.
struct PendingTicks {
  uint32_t rest = 0;    // ticks without change
  uint32_t repeat = 0;  // ticks that apply the repeat form of the last delta code
};

// A delta code's changes: F (period) and V (volume or shape) as the code fields say.
struct DeltaCode {
  uint8_t f = 0, v = 0;
  int8_t e = 0;       // SCC/tone: the explicit volume change of V = 2
  uint8_t shape = 0;  // envelope: the shape byte of V = 3
};

// The sample a start code began, played from its exported file the way the routine does.
struct SamplePlayback {
  bool playing = false;
  bool just_started = false;
  uint8_t number = 0;
  uint8_t speed_mask = 1;  // frames advance on ticks whose phase byte shares a bit with it
  uint32_t pos = 0;        // next control word, from the file's first byte
  std::array<uint8_t, 32> frame{};
};

using SampleFile = std::optional<std::vector<uint8_t>>;

// The failure of a module that plays a sample it has no file for, so that the caller, who
// knows the files, can name the one that is missing.
Status missing_sample_file(int number);

struct SccChannelPlayer {
  int32_t period = 0, volume = 0, remembered = 0;
  DeltaCode repeat_form;
  PendingTicks pending;
  SamplePlayback sample;

  // One tick of codes. Sample commands change `sample`; the frame itself is read by
  // play_sample_frame once the codes of the tick are done.
  Status tick(CodeStream& codes);
};

// One frame step of a playing sample, with the tick's phase byte. A sample without its file
// fails with a message naming the sample.
Status play_sample_frame(SamplePlayback& sample, const std::array<SampleFile, 16>& files,
                         uint8_t tick_phase);

struct ToneChannelPlayer {
  int32_t period = 0, volume = 0, remembered = 0;
  uint8_t mixer = 0;  // bit 0 tone on, bit 1 noise on
  DeltaCode repeat_form;
  PendingTicks pending;

  Status tick(CodeStream& codes);
};

struct NoisePlayer {
  uint8_t period = 0;
  uint8_t marker = 0;  // marker of the current tick, 0 none
  PendingTicks pending;

  Status tick(CodeStream& codes);
};

struct EnvelopePlayer {
  int32_t period = 0, remembered = 0;
  uint8_t shape = 0;
  bool shape_written = false;  // in the current tick
  DeltaCode repeat_form;
  PendingTicks pending;

  Status tick(CodeStream& codes);
};

}  // namespace convzbl
