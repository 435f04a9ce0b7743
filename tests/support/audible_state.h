#pragma once
// Compares two register images by what the chips make heard of them: a voice's period and
// waveform only while it sounds, the noise period only while some channel plays noise, the
// envelope only while some channel follows it. Registers nobody hears may differ between two
// players of the same module (one writes a silent channel's period, the other keeps it).

#include <string>

#include "check/chip_frames.h"

namespace convzbl::testing {

// "" when they sound the same, else the first register heard differently ("SCC 2 volume").
std::string audible_difference(const ChipFrame& expected, const ChipFrame& actual);

// Every register the same (the envelope shape counts only where one of them writes it).
bool same_written_registers(const ChipFrame& expected, const ChipFrame& actual);

}  // namespace convzbl::testing
