// libFuzzer entry of the reader check; the property is in fuzz/reader_check.h. Files of
// more than 1 MiB (the second thread's part) are left to the kept inputs, which
// tests/fuzz_regressions_test.cpp replays: here they would take most of the time.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_entry.h"
#include "fuzz/reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzcheck::Require(fuzzcheck::CheckReader(data, size, false));
}
