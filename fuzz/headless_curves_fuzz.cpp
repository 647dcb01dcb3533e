// libFuzzer entry of the curve-mode flow check; the property is in fuzz/headless_check.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_entry.h"
#include "fuzz/headless_curves_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzcheck::Require(fuzzcheck::CheckHeadlessCurves(data, size));
}
