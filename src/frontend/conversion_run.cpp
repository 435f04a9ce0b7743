#include "frontend/conversion_run.h"

namespace convzbl {

// The stages are wired in here as they arrive; until then a conversion produces no text.
Status run_conversion(Conversion& conversion) {
  conversion.output.clear();
  return Status::ok();
}

}  // namespace convzbl
