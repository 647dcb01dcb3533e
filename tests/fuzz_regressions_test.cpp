// Inputs kept from fuzzing (tests/data/fuzz/<target>/: the seeds and every input that
// once broke a property) replayed through the same checks that the libFuzzer targets
// run (fuzz/<target>_check.h), in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/crossings_check.h"
#include "fuzz/curves_check.h"
#include "fuzz/headless_check.h"
#include "fuzz/headless_curves_check.h"
#include "fuzz/numbers_check.h"
#include "fuzz/reader_check.h"
#include "fuzz/roundtrip_check.h"
#include "fuzz/settings_check.h"
#include "fuzz/tokenizer_check.h"
#include "support/Files.h"

namespace {

namespace fs = std::filesystem;

using Check = std::string (*)(const uint8_t*, size_t);

struct Target {
    const char* name;
    Check check;
};

const Target kTargets[] = {
    // The kept inputs include the large files that the libFuzzer entry leaves out.
    {"reader", [](const uint8_t* d, size_t n) { return fuzzcheck::CheckReader(d, n, true); }},
    {"roundtrip", fuzzcheck::CheckRoundTrip}, {"settings", fuzzcheck::CheckSettings},
    {"numbers", fuzzcheck::CheckNumbers},     {"tokenizer", fuzzcheck::CheckTokenizer},
    {"crossings", fuzzcheck::CheckCrossings}, {"headless", fuzzcheck::CheckHeadless},
    {"headless_curves", fuzzcheck::CheckHeadlessCurves}, {"curves", fuzzcheck::CheckCurves},
};

class FuzzRegressions : public testing::TestWithParam<Target> {};

TEST_P(FuzzRegressions, KeptInputsHoldTheProperty) {
    const fs::path dir = fs::path(RQ62_SOURCE_DIR) / "tests" / "data" / "fuzz" / GetParam().name;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    // A folder that went missing or empty would make this test pass on nothing.
    ASSERT_FALSE(files.empty()) << dir;
    for (const fs::path& f : files) {
        const std::string bytes = testsupport::ReadBytes(f);
        EXPECT_EQ(GetParam().check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
            << f.filename().string();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& target) { return std::string(target.param.name); });

// The references the checks hold the core against must themselves follow the documented
// behaviour, or a check could pass a wrong core. Values from the documented examples.
TEST(FuzzReferences, FollowTheDocumentedConversions) {
    const struct {
        std::u16string text;
        int32_t asInt;
        double asFloat;
    } texts[] = {
        {u"12", 12, 12},        {u" 12", 12, 12},      {u"12 ", 0, 0},          {u"+7", 7, 7},
        {u"-7", -7, -7},        {u"$1F", 31, 0},       {u"0x1f", 31, 0},        {u"$FFFFFFFF", -1, 0},
        {u"1.5", 0, 1.5},       {u"2147483648", 0, 2147483648.0},               {u"-2147483648", INT32_MIN, -2147483648.0},
        {u"-", 0, 0},           {u"", 0, 0},           {u"-.5", 0, -0.5},       {u"1e3", 0, 1000},
        {u"1.", 0, 1},          {u"1,5", 0, 0},        {u"1e400", 0, 0},        {u"\uFF11", 0, 0},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(fuzzcheck::RefStrToInt(t.text), t.asInt) << fuzzcheck::Fail::Show(t.text);
        EXPECT_EQ(fuzzcheck::RefStrToFloat(t.text), t.asFloat) << fuzzcheck::Fail::Show(t.text);
    }
    const struct {
        double value;
        std::u16string text;
    } prints[] = {
        {1, u"1"},         {0.5, u"0.5"},     {-2.25, u"-2.25"},   {2.0 / 3.0, u"0.666666666666667"},
        {123456789012345.0, u"123456789012345"},                   {1e15, u"1E15"},
        {0.0001, u"0.0001"}, {0.00001, u"1E-5"}, {0.00000015, u"1.5E-7"}, {-0.0, u"0"},
        // The sixteenth digit of the exact value decides: 999999999999999.5 is a tie and
        // rounds up into scientific notation; the double nearest 0.1234567890123455 lies
        // just below it (...454969...), the one nearest 12345678901234.55 just above.
        {999999999999999.5, u"1E15"}, {0.1234567890123455, u"0.123456789012345"},
        {12345678901234.55, u"12345678901234.6"}, {5e-324, u"4.94065645841247E-324"},
    };
    for (const auto& p : prints) EXPECT_EQ(fuzzcheck::RefFloatStr(p.value), p.text) << p.value;
}

}  // namespace
