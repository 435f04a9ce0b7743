#pragma once
// The conversion proper, after the inputs are parsed: replay, compilation and the module
// text in the output buffer, in song mode or sound-effect mode as the settings say.

#include <functional>

#include "common/status.h"
#include "conversion/conversion.h"

namespace convzbl {

// Called once, on a side thread, as soon as the kit's used samples are known, so that the
// caller can begin writing the sample files while the module is compiled; run_conversion
// returns after it has. It may only read the kit. Not called in sound-effect mode, nor when
// the conversion fails before the samples are known or has no side threads.
using SamplesKnown = std::function<void(const SampleKit& kit)>;

Status run_conversion(Conversion& conversion, const SamplesKnown& samples_known = nullptr);

}  // namespace convzbl
