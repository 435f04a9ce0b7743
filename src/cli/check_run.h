#pragma once
// The run of zblcheck: the song converted in-process as convzbl would convert it, the module
// text it gives (or one written earlier) decoded, and the two compared tick by tick.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/module_decoder.h"
#include "check/module_image.h"
#include "check/module_sizes.h"
#include "check/stream_comparison.h"
#include "common/status.h"
#include "conversion/conversion.h"

namespace convzbl {

struct CheckOutcome {
  ModuleImage image;  // the module as assembled from its text
  ModuleSizes sizes;
  SongStreams song;                      // song mode: what the module plays
  EffectStreams effects;                 // sound-effect mode: the effects it holds
  std::optional<Difference> difference;  // none: every tick of every channel matches
  uint32_t ticks = 0;                    // ticks compared
  uint32_t positions = 0;                // song mode
};

// Decodes module_text and compares it with the tables of a conversion that has run.
// Fails (with one line) only when the module cannot be read or played.
Status check_module(const Conversion& conversion, std::string_view module_text,
                    const SampleFiles& samples, CheckOutcome& outcome);

// The verdict and the size report, as zblcheck prints them.
std::vector<std::string> check_report(const CheckOutcome& outcome);

// The whole program after its name: prints its lines and returns the exit status.
int run_check(const std::vector<std::string>& args);

}  // namespace convzbl
