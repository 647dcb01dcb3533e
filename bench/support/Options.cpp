// The benchmarks' option tables: parsing and the usage text.
#include "support/Options.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/Platform.h"

namespace bench {

void PrintUsage(const std::string& program, const std::vector<Option>& options) {
    // The synopsis, wrapped before 90 columns under the program's name.
    std::string text = "usage: " + program;
    // The indent is as wide as "usage: " (7 characters) plus the program's name, so wrapped items
    // line up under the first one.
    const std::string indent(program.size() + 7, ' ');
    size_t lineStart = 0;
    for (const Option& o : options) {
        const std::string item = " [" + o.name + (o.value.empty() ? "" : " " + o.value) + "]";
        // Line width is measured from lineStart, which is set just past each newline, so the
        // indent counts toward the 90 columns and no printed line grows past it.
        if (text.size() - lineStart + item.size() > 90) {
            text += "\n" + indent;
            lineStart = text.size() - indent.size();
        }
        text += item;
    }
    std::puts(text.c_str());
    for (const Option& o : options) {
        std::string help = o.help;
        // Each line break in the help gets 19 spaces after it, the width of "  %-16s ", so
        // continuation lines line up under the first line of help.
        for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
            help.insert(at + 1, std::string(19, ' '));
        std::printf("  %-16s %s\n", o.name.c_str(), help.c_str());
    }
}

bool ParseOptions(int argc, char** argv, const std::string& program, const std::vector<Option>& options) {
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        const Option* found = nullptr;
        // The whole table is scanned; if two entries share a name, the last one wins.
        for (const Option& o : options)
            if (o.name == a) found = &o;
        if (!found) {
            // "--help" prints the usage without an error and still gives false, unless the table
            // itself lists "--help".
            if (a != "--help") std::fprintf(stderr, "unknown option %s\n", a.c_str());
            PrintUsage(program, options);
            return false;
        }
        if (found->value.empty()) {
            // A switch's setter is called with an empty string.
            found->set("");
            continue;
        }
        if (k + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value (%s)\n", a.c_str(), found->value.c_str());
            PrintUsage(program, options);
            return false;
        }
        // The ++k consumes the next argument as the value, even one that starts with "--".
        found->set(argv[++k]);
    }
    return true;
}

std::vector<std::string> SplitCommas(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

std::vector<int32_t> ParseSizes(const std::string& s) {
    std::vector<int32_t> out;
    // atol reads leading digits only: "12x" gives 12, "x" gives 0.
    for (const std::string& item : SplitCommas(s)) out.push_back(static_cast<int32_t>(std::atol(item.c_str())));
    return out;
}

std::filesystem::path Beside(const std::filesystem::path& relative) {
    // lexically_normal resolves ".." in `relative` as text, without touching the file system.
    std::filesystem::path p = (std::filesystem::path(platform::ExecutablePath()).parent_path() / relative).lexically_normal();
#ifdef _WIN32
    p += ".exe";
#endif
    return p;
}

}  // namespace bench
