#include "sfx/sfx_compiler.h"

#include "compile/scc_stream.h"
#include "sfx/effect_parts.h"
#include "sfx/effect_selection.h"

namespace convzbl {

Status compile_scc_effects(SnapshotTables& ticks, const PositionTable& positions, SccDeltas& deltas,
                           StreamTables& scc, int32_t& scc_effect_count) {
  Status selected = select_scc_effects(ticks, positions, scc, scc_effect_count);
  if (!selected.is_ok() || scc_effect_count == 0) return selected;
  prepare_scc_stream(ticks, deltas);
  return store_scc_effects(ticks, scc_effect_count, scc);
}

}  // namespace convzbl
