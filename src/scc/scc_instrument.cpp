// The per-tick instrument step of one SCC channel.

#include "scc/scc_channel_steps.h"

namespace convzbl {

void scc_instrument_step(ReplayContext& context, int ch) {
  (void)context;
  (void)ch;
}

}  // namespace convzbl
