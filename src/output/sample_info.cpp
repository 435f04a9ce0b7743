/*
 * Writes the sample table as assembler comments, one row for each of the 16 kit samples. The used
 * flags must already be set by the scan of the recorded ticks, since they decide the first column
 * and whether the settings are looked at.
 */
#include "output/sample_info.h"

#include "output/emitters.h"

namespace convzbl {

namespace {

// The texts are padded to fixed widths so that the rows line up under the heading.
struct SampleColumns {
  const char* used;  // 7 characters
  const char* type;  // 10 characters
  const char* data;  // 7 characters
};

SampleColumns sample_columns(const SampleKit& kit, const RunSettings& settings, int sample) {
  if (!kit.used[sample]) return {"  no   ", "----------", "  ---  "};
  // The order of the tests decides: a sample in both sets is shown as an instrument sample, and an
  // unused one shows dashes whatever the settings say.
  if (settings.instrument_samples[sample]) return {"  yes  ", "instrument", "  wav  "};
  if (settings.on_the_fly[sample]) return {"  yes  ", "on the fly", "  rom *"};
  return {"  yes  ", "default   ", "  rom *"};
}

}  // namespace

void write_sample_info(const SampleKit& kit, const RunSettings& settings, OutputBuffer& out) {
  emit_rule(out);
  emit_line(out, "; sample info");
  emit_line(out, "; ");
  emit_line(out, ";  #  used type        data");
  emit_line(out, "; --------------------------");
  for (int sample = 0; sample < 16; ++sample) {
    emit_comment_lead(out);
    emit_hex2(out, uint32_t(sample));
    const SampleColumns columns = sample_columns(kit, settings, sample);
    emit_text(out, columns.used);
    emit_text(out, columns.type);
    emit_line(out, columns.data);
  }
  emit_newline(out);
}

}  // namespace convzbl
