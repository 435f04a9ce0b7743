/*
 * Checks the sample table that write_sample_info produces by comparing its complete text for one
 * mix of used samples and delivery settings. The kit decides whether a row says yes, and the
 * settings affect type and data for used samples only.
 */
#include "output/sample_info.h"

#include <gtest/gtest.h>

#include <string>

#include "output/buffer_text.h"

namespace convzbl {
namespace {

TEST(SampleInfo, RowsTellUseTypeAndDelivery) {
  SampleKit kit;
  RunSettings settings;
  // Samples 3, 5 and 7 show the three types: instrument, default and on the fly. Sample 15 covers
  // the last row and the hexadecimal numbering, 0F.
  kit.used[3] = kit.used[5] = kit.used[7] = kit.used[15] = true;
  kit.samples_used = true;
  settings.instrument_samples[3] = true;  // -i3
  settings.on_the_fly[3] = true;          // -o3 as well: the instrument set wins
  settings.on_the_fly[7] = true;
  settings.instrument_samples[9] = true;  // in the set but never started
  // Like sample 9 this one is not used, so row 0A keeps its dashes despite the setting.
  settings.on_the_fly[10] = true;

  OutputBuffer out(8192);
  write_sample_info(kit, settings, out);

  // The table has 16 rows, used or not, and ends with a blank line.
  const std::string expected = ";" + std::string(120, '-') +
                               "\r\n"
                               "; sample info\r\n"
                               "; \r\n"
                               ";  #  used type        data\r\n"
                               "; --------------------------\r\n"
                               "; 00  no   ----------  ---  \r\n"
                               "; 01  no   ----------  ---  \r\n"
                               "; 02  no   ----------  ---  \r\n"
                               "; 03  yes  instrument  wav  \r\n"
                               "; 04  no   ----------  ---  \r\n"
                               "; 05  yes  default     rom *\r\n"
                               "; 06  no   ----------  ---  \r\n"
                               "; 07  yes  on the fly  rom *\r\n"
                               "; 08  no   ----------  ---  \r\n"
                               "; 09  no   ----------  ---  \r\n"
                               "; 0A  no   ----------  ---  \r\n"
                               "; 0B  no   ----------  ---  \r\n"
                               "; 0C  no   ----------  ---  \r\n"
                               "; 0D  no   ----------  ---  \r\n"
                               "; 0E  no   ----------  ---  \r\n"
                               "; 0F  yes  default     rom *\r\n"
                               "\r\n";
  EXPECT_EQ(testing::buffer_text(out), expected);
}

}  // namespace
}  // namespace convzbl
