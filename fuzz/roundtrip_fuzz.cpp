// libFuzzer entry of the round-trip check; the property is in fuzz/roundtrip_check.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_entry.h"
#include "fuzz/roundtrip_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzcheck::Require(fuzzcheck::CheckRoundTrip(data, size));
}
