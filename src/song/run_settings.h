#pragma once
// What the command line asked for. Set once by the option parser, read by the stages.

#include <array>
#include <cstdint>
#include <string>

namespace convzbl {

struct RunSettings {
  std::string song_file;  // first argument, exactly as typed
  std::string kit_file;   // second argument unless it begins with '-'; empty otherwise

  bool halve_positions = false;               // -2
  bool export_all = false;                    // -e
  std::array<bool, 16> instrument_samples{};  // -i, and all 16 with -x
  bool waves_ahead = false;                   // -m
  std::array<bool, 16> on_the_fly{};          // -o
  uint32_t phase_address = 0x4000;            // -p, 16-bit value
  bool wave_optimisation = false;             // -q
  bool trace_report = false;                  // -r
  bool volume_reduction = false;              // -v
  int scc_level = 3;                          // -v first digit, 0..8
  int psg_level = 2;                          // -v second digit, 0..8
  bool sfx_mode = false;                      // -x
};

}  // namespace convzbl
