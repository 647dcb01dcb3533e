// The whole-job benchmark's files.
#include "support/JobFiles.h"

#include <fstream>
#include <iterator>

#include "platform/TextFile.h"
#include "util/MyFunc.h"

namespace fs = std::filesystem;

namespace bench {

void AppendNumber(std::string& out, double v) {
    for (char16_t c : MyFunc::FloatStr(v)) out += static_cast<char>(c);
}

void AppendHostHeader(std::string& out, double x0, double y0, double x1, double y1) {
    // Our own drawing's settings: scales per layer group, ten text kinds (width,
    // height, spacing, colour in fields of seven), current layer group b, layer 3.
    out += "hq\r\nhk 0\r\nhs 50 50 50 50 50 50 50 50 20 20 20 20 200 200 200 200\r\n";
    out += "hcw 1.8 2.2 2.7 3.3 3.9 4.7 5.6 6.8 8.2 10\r\nhch 1.8 2.2 2.7 3.3 3.9 4.7 5.6 6.8 8.2 10\r\n";
    out += "hcd 0 0 0.25 0.25 0.5 0.5 0.75 0.75 1 1\r\n";
    out += "hcc      2      2      3      3      1      1      6      6      8      8\r\nhn ";
    AppendNumber(out, x0);
    out += ' ';
    AppendNumber(out, y0);
    out += ' ';
    AppendNumber(out, x1);
    out += ' ';
    AppendNumber(out, y1);
    out += "\r\nlgb\r\nly3\r\nlc5\r\nlt2\r\ncn4\r\ncn\"$" + platform::EncodeAnsi(u"<ＭＳ 明朝>") + "\r\n#\r\n";
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void PlaceInput(const fs::path& input, const fs::path& dir) {
    fs::create_directories(dir);
    fs::remove(dir / "rq62.dat");
    fs::remove(dir / "JWC_TEMP.TXT");  // MinGW's copy_file refuses to overwrite
    fs::copy_file(input, dir / "JWC_TEMP.TXT");
}

}  // namespace bench
