#pragma once
// The conversion proper, after the inputs are parsed: replay, compilation and the module
// text in the output buffer, in song mode or sound-effect mode as the settings say.

#include "common/status.h"
#include "conversion/conversion.h"

namespace convzbl {

Status run_conversion(Conversion& conversion);

}  // namespace convzbl
