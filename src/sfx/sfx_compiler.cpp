/*
 * Runs each chip's effects through three steps that share the snapshot tables: select, prepare,
 * store. Selection only sets the parts and their count; the preparations then rewrite the
 * snapshots in place, and storing encodes from the rewritten values, so the order is fixed.
 */
#include "sfx/sfx_compiler.h"

#include "compile/envelope_stream.h"
#include "compile/noise_stream.h"
#include "compile/scc_stream.h"
#include "compile/tone_stream.h"
#include "sfx/effect_parts.h"
#include "sfx/effect_selection.h"

namespace convzbl {

Status compile_scc_effects(SnapshotTables& ticks, const PositionTable& positions, SccDeltas& deltas,
                           StreamTables& scc, int32_t& scc_effect_count) {
  Status selected = select_scc_effects(ticks, positions, scc, scc_effect_count);
  // With no effects this returns the ok status and leaves the snapshots unprepared.
  if (!selected.is_ok() || scc_effect_count == 0) return selected;
  prepare_scc_stream(ticks, deltas);
  return store_scc_effects(ticks, scc_effect_count, scc);
}

Status compile_psg_effects(SnapshotTables& ticks, const PositionTable& positions,
                           ToneDeltas& tone_deltas, EnvelopeDeltas& envelope_deltas,
                           StreamTables& tone, int32_t& psg_effect_count) {
  Status selected = select_psg_effects(ticks, positions, tone, psg_effect_count);
  if (!selected.is_ok() || psg_effect_count == 0) return selected;
  // The noise preparation sees the volumes the tone preparation forced to 0.
  prepare_tone_stream(ticks, tone_deltas);
  prepare_noise_stream(ticks);
  prepare_envelope_stream(ticks, envelope_deltas);
  // The encoder reads tone, noise and envelope registers together, so all three preparations must
  // be done by now.
  return store_psg_effects(ticks, psg_effect_count, tone);
}

}  // namespace convzbl
