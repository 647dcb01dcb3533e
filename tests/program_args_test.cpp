// The command line of both entries: the curve mode is asked for by "/curves" (rq62.exe,
// any case, alone) or "--curves" before the folder (the headless driver); anything
// else leaves rq62.exe in its default mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ProgramArgs.h"
#include "platform/Platform.h"

namespace {

// One case: the entry and its arguments, then the curves flag, folder and usable flag that
// ParseProgramArgs must return.
struct Row {
    ProgramEntry entry;
    std::vector<std::u16string> args;
    bool curves;
    std::u16string dir;
    bool usable;
};

}  // namespace

TEST(ProgramArgs, Table) {
    // For Dialog, curves needs exactly one argument equal to /curves in ASCII letters of any case;
    // extra arguments clear it but leave the result usable. For Headless, only lowercase --curves
    // in first place counts and the next argument is the folder. Any argument after that makes the
    // result unusable, so a second --curves becomes the folder.
    const Row rows[] = {
        {ProgramEntry::Dialog, {}, false, u"", true},
        {ProgramEntry::Dialog, {u"/curves"}, true, u"", true},
        {ProgramEntry::Dialog, {u"/CURVES"}, true, u"", true},
        {ProgramEntry::Dialog, {u"/Curves"}, true, u"", true},
        {ProgramEntry::Dialog, {u"/curve"}, false, u"", true},
        {ProgramEntry::Dialog, {u"/curvesx"}, false, u"", true},
        {ProgramEntry::Dialog, {u"curves"}, false, u"", true},
        {ProgramEntry::Dialog, {u"--curves"}, false, u"", true},
        {ProgramEntry::Dialog, {u"/ｃｕｒｖｅｓ"}, false, u"", true},  // full-width letters are no switch
        {ProgramEntry::Dialog, {u"/curves", u"/curves"}, false, u"", true},
        {ProgramEntry::Dialog, {u"/curves", u"/x"}, false, u"", true},
        {ProgramEntry::Dialog, {u"/x", u"/curves"}, false, u"", true},
        {ProgramEntry::Headless, {}, false, u"", true},
        {ProgramEntry::Headless, {u"dir"}, false, u"dir", true},
        {ProgramEntry::Headless, {u"--curves"}, true, u"", true},
        {ProgramEntry::Headless, {u"--curves", u"dir"}, true, u"dir", true},
        {ProgramEntry::Headless, {u"dir", u"--curves"}, false, u"dir", false},
        {ProgramEntry::Headless, {u"--curves", u"--curves"}, true, u"--curves", true},
        {ProgramEntry::Headless, {u"--curves", u"--curves", u"dir"}, true, u"--curves", false},
        {ProgramEntry::Headless, {u"--CURVES", u"dir"}, false, u"--CURVES", false},
        {ProgramEntry::Headless, {u"a", u"b"}, false, u"a", false},
    };
    for (const Row& r : rows) {
        // The trace names the entry and each bracketed argument in UTF-8, so a failure shows which
        // row it came from.
        std::string trace = r.entry == ProgramEntry::Dialog ? "dialog:" : "headless:";
        for (const auto& a : r.args) trace += " [" + platform::ToUtf8(a) + "]";
        SCOPED_TRACE(trace);
        // All three fields are checked on every row, the folder too when usable is false: {dir,
        // --curves} still reports dir.
        const ProgramArgs got = ParseProgramArgs(r.args, r.entry);
        EXPECT_EQ(got.curves, r.curves);
        EXPECT_EQ(got.dir, r.dir);
        EXPECT_EQ(got.usable, r.usable);
    }
}
