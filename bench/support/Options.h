// Command-line options of the benchmark programs: each program lists its options in a
// table (name, value, help, what to set), and they are parsed and explained alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Option {
    std::string name;   // "--sizes"
    std::string value;  // what follows it ("N,N,..."); empty: a switch without a value
    std::string help;   // one line, or several separated by '\n'
    std::function<void(const std::string&)> set;
};

// Prints "usage: PROGRAM [--name VALUE] ..." and one paragraph per option.
void PrintUsage(const std::string& program, const std::vector<Option>& options);

// Applies the command line to the table. An unknown option or a value missing prints
// the usage and gives false.
bool ParseOptions(int argc, char** argv, const std::string& program, const std::vector<Option>& options);

// "a,b,,c" as {"a", "b", "c"}.
std::vector<std::string> SplitCommas(const std::string& s);
// "1000,10000" as numbers; what does not read as a number counts as 0.
std::vector<int32_t> ParseSizes(const std::string& s);

// A program built in the same tree as this benchmark, at `relative` from this program's
// own folder (with ".exe" on Windows).
std::filesystem::path Beside(const std::filesystem::path& relative);

}  // namespace bench
