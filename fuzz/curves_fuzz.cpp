// libFuzzer entry of the curves check; the property is in fuzz/curves_check.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_entry.h"
#include "fuzz/curves_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzcheck::Require(fuzzcheck::CheckCurves(data, size));
}
