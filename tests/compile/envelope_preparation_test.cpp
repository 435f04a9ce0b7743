#include <gtest/gtest.h>

#include "compile/envelope_stream.h"
#include "compile/psg_test_ticks.h"

namespace convzbl::testing {
namespace {

TEST(EnvelopePreparation, HoldsThePeriodWhileNothingUsesItAndTakesDeltas) {
  PsgTicks p(6);
  const int32_t recorded[] = {0x123, 0x155, 0x200, 0x300, 0x400, 0x500};
  for (uint32_t t = 0; t < 6; ++t) p.set_envelope_period(t, recorded[t]);
  p.aux(1).am_value_set = 1;
  p.play(1, 3, 4, 80, 4, 0, 16);  // a note with the envelope on
  p.play(1, 4, 5, 0, 4, 0, 16);   // the envelope on, but no note
  p.play(2, 5, 6, 80, 3, 0, 10);  // a note without the envelope

  prepare_envelope_stream(p.ticks, p.envelope);

  const int32_t held[] = {0, 0x155, 0x155, 0x300, 0x300, 0x300};
  const int32_t deltas[] = {-0x20000, 0x155, 0, 0x300 - 0x155, 0, 0};
  for (uint32_t t = 0; t < 6; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(p.envelope_period(t), held[t]);
    EXPECT_EQ(p.envelope.envelope_delta.at(t), deltas[t]);
  }
}

}  // namespace
}  // namespace convzbl::testing
