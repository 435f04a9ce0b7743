#pragma once
// The comment block of a song module that tells, for each of the 16 kit samples, whether the
// song starts it and how the replay gets it: as an instrument sample loaded with the waveforms,
// or from the kit in ROM (on the fly or by default).

#include "output/output_buffer.h"
#include "song/run_settings.h"
#include "song/sample_kit.h"

namespace convzbl {

void write_sample_info(const SampleKit& kit, const RunSettings& settings, OutputBuffer& out);

}  // namespace convzbl
