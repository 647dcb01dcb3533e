// libFuzzer entry of the settings check; the property is in fuzz/settings_check.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_entry.h"
#include "fuzz/settings_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzcheck::Require(fuzzcheck::CheckSettings(data, size));
}
