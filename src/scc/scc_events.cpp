// Decoding of SCC channel events read from the tracks.

#include "scc/scc_channel_steps.h"

namespace convzbl {

uint32_t scc_short_event(ReplayContext& context, int ch, uint32_t track, uint32_t offset) {
  (void)context;
  (void)ch;
  (void)track;
  return offset + 1;
}

uint32_t scc_masked_event(ReplayContext& context, int ch, uint32_t track, uint32_t field_offset,
                          uint8_t field_mask) {
  (void)context;
  (void)ch;
  (void)track;
  (void)field_mask;
  return field_offset;
}

}  // namespace convzbl
