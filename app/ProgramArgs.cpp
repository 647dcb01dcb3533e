/*
 * Reads the command line for either entry: the dialog entry turns on curves only for a lone
 * "/curves" in any ASCII case, while the headless entry takes an optional leading "--curves" and
 * then an optional folder.
 */
#include "app/ProgramArgs.h"

namespace {

// Only `s` is folded, so `lower` must already be lowercase; "/CURVES" matches u"/curves".
bool EqualsAsciiNoCase(const std::u16string& s, std::u16string_view lower) {
    if (s.size() != lower.size()) return false;
    for (size_t k = 0; k < s.size(); ++k) {
        char16_t c = s[k];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != lower[k]) return false;
    }
    return true;
}

}  // namespace

ProgramArgs ParseProgramArgs(const std::vector<std::u16string>& args, ProgramEntry entry) {
    ProgramArgs out;
    if (entry == ProgramEntry::Dialog) {
        out.curves = args.size() == 1 && EqualsAsciiNoCase(args[0], u"/curves");
        return out;
    }
    size_t k = 0;
    if (k < args.size() && args[k] == u"--curves") {
        out.curves = true;
        ++k;
    }
    if (k < args.size()) out.dir = args[k++];
    // Leftover arguments make it unusable: "--curves a b" stops at "b".
    out.usable = k == args.size();
    return out;
}
