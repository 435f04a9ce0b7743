// Sample playback of the SCC channels and the register mapping.

#include "scc/scc_channel_steps.h"

namespace convzbl {

void scc_sample_stage(ReplayContext& context) { (void)context; }

void scc_map_registers(ReplayContext& context) { (void)context; }

}  // namespace convzbl
