// OpenTempFile takes the host's line segments straight from the file's bytes (and, in
// a large file, parses the later part on a second thread). Whatever the file holds, the
// document must be the one that decoding every line and passing it to ReadTempLine gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "entall_records.h"
#include "exchange/JwwGaibu.h"
#include "exchange/JwwGaibu_read.h"
#include "platform/TextFile.h"
#include "reader_support.h"
#include "support/Files.h"
#include "support/Text.h"

using testsupport::TempDir;

namespace {

// Everything a file can change in a document, as text.
std::string DescribeDocument(const TJGdata& d) {
    using entall_test::Num;
    using entall_test::Text;
    std::string s;
    // Pieces appended one by one (GCC 12 warns falsely about "literal" + string chains).
    const auto add = [&s](std::initializer_list<std::string> pieces) {
        for (const std::string& p : pieces) {
            s += p;
            s += ' ';
        }
    };
    const auto n = [](auto v) { return std::to_string(v); };
    add({n(d.MojiCode), Num(d.Jikukaku), Text(d.ZumenFile)});
    for (double v : d.LGrpScale) add({Num(v)});
    add({Num(d.ZumenXsize), Num(d.ZumenYsize)});
    for (const auto& m : d.Mojisyu) add({Num(m.mw), Num(m.mh), Num(m.md), n(m.col)});
    for (int32_t v : d.RGB) add({n(v)});
    add({n(d.Zusun), Num(d.AreaX1), Num(d.AreaY1), Num(d.AreaX2), Num(d.AreaY2)});
    add({n(d.CurLGrp), n(d.CurLay), n(d.CurCol), n(d.CurLtp), n(d.CurWid), n(d.CurMjs), Num(d.CurMjsW),
         Num(d.CurMjsH), Num(d.CurMjsD), n(d.CurMjsC), Text(d.CurFont)});
    for (const auto& p : d.IPoints) add({n(p.flg), Num(p.x), Num(p.y), n(p.sta)});
    add({n(d.IPointN), n(d.WidF)});
    for (size_t i = 0; i < d.LGrpStat.size(); ++i) add({n(d.LGrpStat[i]), Text(d.LGrpName[i])});
    for (size_t i = 0; i < d.LayStat.size(); ++i) add({n(d.LayStat[i]), Text(d.LayName[i])});
    add({entall_test::Describe(entall_test::StateOf(d)), n(d.w_CrvNo), n(d.w_CrvFl), n(d.w_DimFl),
         entall_test::Describe(d.EntSunLine)});
    for (int32_t c : entall_test::Counts(d)) add({n(c)});
    return s;
}

// The document as reading every decoded line one by one makes it.
void ReadLineByLine(const std::u16string& path, TJGdata& d) {
    platform::TextLines lines;
    ASSERT_TRUE(platform::LoadTextLines(path, lines));
    d.MojiCode = lines.encoding == platform::TextEncoding::Utf8Bom;
    for (size_t i = 0; i < lines.Count(); ++i) d.ReadTempLine(lines.Line(i));
}

// The file read whole, and in pieces of each of `pieces` (the second thread on every
// piece from aheadMinBytes up), gives the document that reading every decoded line one
// by one gives.
void ExpectSameDocument(const std::u16string& path, const std::string& what,
                        std::initializer_list<jwwread::PieceSizes> pieces = {}) {
    TJGdata reference;
    ReadLineByLine(path, reference);
    const std::string expect = DescribeDocument(reference);
    const auto expectAll = entall_test::DescribeAll(reference);
    TJGdata fast;
    ASSERT_TRUE(fast.OpenTempFile(path)) << what;
    ASSERT_EQ(DescribeDocument(fast), expect) << what;
    ASSERT_EQ(entall_test::DescribeAll(fast), expectAll) << what;
    for (const jwwread::PieceSizes& z : pieces) {
        TJGdata d;
        ASSERT_TRUE(jwwread::ReadTempFile(d, path, z)) << what << ", piece " << z.pieceBytes;
        ASSERT_EQ(DescribeDocument(d), expect) << what << ", piece " << z.pieceBytes;
        ASSERT_EQ(entall_test::DescribeAll(d), expectAll) << what << ", piece " << z.pieceBytes;
    }
}

constexpr size_t kNoAhead = SIZE_MAX;

// Host-like lines: mostly segments in every number form the host or a hand may write,
// segments that only look plain (a tab, a trailing blank, three or five tokens, an
// exponent, twenty digits, a stray letter), and the other kinds of line between them.
class HostFileMaker {
public:
    HostFileMaker(uint32_t seed, bool utf8) : rng_(seed), utf8_(utf8) {}

    std::string File(size_t minBytes) {
        std::string f = utf8_ ? "\xEF\xBB\xBF" : "";
        f += "hq\r\nhk 0\r\nlg0\r\nly8\r\nlc2\r\n";
        while (f.size() < minBytes) {
            f += Line();
            f += kEnds[Pick(10) == 0 ? 1 + Pick(2) : 0];
        }
        return f;
    }

private:
    static constexpr const char* kEnds[] = {"\r\n", "\n", "\r"};

    size_t Pick(size_t n) { return static_cast<size_t>(rng_() % n); }

    std::string Number() {
        static const char* const odd[] = {"1e3", "-2.5E-2", "12345678901234567890", "0.000000000000000000001",
                                          "+.5", "7.", "-0", "1.5x", "9007199254740993", "", "1.2.3"};
        if (Pick(40) == 0) return odd[Pick(std::size(odd))];
        char buf[40];
        const double v = (static_cast<double>(rng_() % 2000000) - 1000000.0) / (Pick(2) ? 3.0 : 8.0);
        std::snprintf(buf, sizeof buf, Pick(2) ? "%.15g" : "%.1f", v);
        return buf;
    }

    std::string Segment() {
        const size_t count = Pick(25) == 0 ? 3 + 2 * Pick(2) : 4;
        std::string l = Pick(2) ? " " : "";
        for (size_t k = 0; k < count; ++k) {
            if (k != 0) l += Pick(30) == 0 ? (Pick(2) ? "\t" : "  ") : " ";
            l += Number();
        }
        if (Pick(30) == 0) l += " ";
        return l;
    }

    std::string Japanese() { return utf8_ ? "\xE5\x9B\xB3\xE9\x9D\xA2" : "\x90\x7D\x96\xCA"; }

    std::string Line() {
        static const char* const plain[] = {"lc3", "lc10 5", "ly5", "lg2", "lt2", "lw3", "pl", "#", "z1", "cn2",
                                            "pn3", "hk 0", "msg", "bz", "", "   ", "hp1 10 20", "cc3",
                                            "ci 1 2 3", "ci 1 2 3 0 90 1 0", "pt 5 6", "sl 0 0 1 0 1 1"};
        const size_t kind = Pick(100);
        if (kind < 75) return Segment();
        if (kind < 90) return plain[Pick(std::size(plain))];
        if (kind < 95) return std::string("ch ") + Number() + " " + Number() + " 1 0 \"" + Japanese() + " " + Number();
        if (kind < 97) return std::string("BL 1 2 \"") + Japanese();
        if (utf8_) return std::string("lyn") + Japanese();
        // CP932 lead bytes at the end of a line take its line end with them.
        return Pick(2) ? "ch 0 0 1 0 \"\x82\xA0\x81" : "\x81";
    }

    std::mt19937 rng_;
    bool utf8_;
};

TEST(ReaderBytes, SmallFilesInEveryEncoding) {
    TempDir dir;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const std::string ansi = HostFileMaker(seed, false).File(3000);
        ExpectSameDocument(readertest::U16(dir.Write("ansi.txt", ansi)),
                           std::string("ANSI seed ") + std::to_string(seed));
        const std::string utf8 = HostFileMaker(seed, true).File(3000);
        ExpectSameDocument(readertest::U16(dir.Write("utf8.txt", utf8)),
                           std::string("UTF-8 seed ") + std::to_string(seed));
        platform::TextLines decoded;
        ASSERT_TRUE(platform::LoadTextLines(readertest::U16(dir.Path / "utf8.txt"), decoded));
        ExpectSameDocument(readertest::U16(dir.Write("utf16.txt", testsupport::Utf16FileBytes(decoded.text, false))),
                           std::string("UTF-16 seed ") + std::to_string(seed));
    }
}

// Files large enough for the second thread, which starts somewhere in the middle (of
// the file, or of each of many pieces).
TEST(ReaderBytes, LargeFiles) {
    TempDir dir;
    for (uint32_t seed = 100; seed < 103; ++seed) {
        for (bool utf8 : {false, true}) {
            const std::string bytes = HostFileMaker(seed, utf8).File(1500000);
            const std::u16string path = readertest::U16(dir.Write("large.txt", bytes));
            const std::string what = std::string(utf8 ? "UTF-8 seed " : "ANSI seed ") + std::to_string(seed);
            ExpectSameDocument(path, what, {{65536, 16384}, {700001, kNoAhead}});
        }
    }
}

// Host files with bytes damaged at random: flipped, inserted, removed, among them the
// bytes that change how a line splits or decodes.
TEST(ReaderBytes, DamagedFiles) {
    static constexpr char kBytes[] = {'\r', '\n', '\t', '"', '=', ' ', '-', '.', 'e', '0', '\0', '\x81', '\x82',
                                      '\xA0', '\xFF', '\xE3', '\xEF', '\xBB', '\xBF'};
    std::mt19937 rng(77);
    TempDir dir;
    for (int round = 0; round < 200; ++round) {
        const size_t size = round % 50 == 0 ? 1100000 : 2000;  // now and then one for the second thread
        std::string bytes = HostFileMaker(static_cast<uint32_t>(round), round % 3 == 0).File(size);
        const int damage = 1 + static_cast<int>(rng() % 12);
        for (int k = 0; k < damage && !bytes.empty(); ++k) {
            const size_t at = rng() % bytes.size();
            const char b = kBytes[rng() % std::size(kBytes)];
            switch (rng() % 3) {
                case 0: bytes[at] = b; break;
                case 1: bytes.insert(at, 1, b); break;
                default: bytes.erase(at, 1); break;
            }
        }
        const std::u16string path = readertest::U16(dir.Write("damaged.txt", bytes));
        platform::TextLines lines;
        TJGdata fast;
        if (!platform::LoadTextLines(path, lines)) {
            // Damage that breaks a UTF-8 file refuses it both ways, in pieces too.
            ASSERT_FALSE(fast.OpenTempFile(path)) << "round " << round;
            TJGdata pieces;
            ASSERT_FALSE(jwwread::ReadTempFile(pieces, path, {7, kNoAhead})) << "round " << round;
            ASSERT_EQ(DescribeDocument(pieces), DescribeDocument(TJGdata{})) << "round " << round;
            continue;
        }
        if (size < 10000) {
            ExpectSameDocument(path, "round " + std::to_string(round), {{7, kNoAhead}, {300, 0}});
        } else {
            ExpectSameDocument(path, "round " + std::to_string(round));
        }
    }
}

// The fixtures in every encoding, read a few bytes at a time.
TEST(ReaderBytes, FixturesInPieces) {
    const std::filesystem::path data = std::filesystem::path(RQ62_SOURCE_DIR) / "tests" / "data";
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(data / "reader"))
        if (e.path().extension() == ".txt" && e.path().filename() != "host-plan.facts.txt") files.push_back(e.path());
    for (const auto& e : std::filesystem::directory_iterator(data / "app")) {
        if (e.is_directory()) files.push_back(e.path() / "in" / "JWC_TEMP.TXT");
    }
    ASSERT_GE(files.size(), 7u);
    for (const auto& f : files) {
        ExpectSameDocument(readertest::U16(f), f.string(),
                           {{1, kNoAhead}, {2, kNoAhead}, {3, 0}, {5, kNoAhead}, {64, 0}, {1000, 0}});
    }
}

// Every boundary a piece can cut, at every offset of a small piece: the whole file is
// moved along by a blank line of 0 to `piece` blanks, which the reader ignores.
TEST(ReaderBytes, EdgesAtEveryOffsetOfAPiece) {
    READER_REQUIRE_CP932();
    const std::string longText = "ch 2 2 1 0 \"" + std::string(40, 'w') + "\x82\xA0" + std::string(30, 'v') + "\r\n";
    const std::string ansi = "hq\r\nlg2\r\nly5\r\n 1 2 3 4\r\n"
                             "ch 0 0 1 0 \"\x82\xA0\x81\r\n"  // the lead byte takes the CR, the LF ends the line
                             " 5 6 7 8\r\n"
                             "\x81\n\r\n"                    // the lead byte takes the LF
                             "\x81\n 7 7 7 7\r\n"              // ... and the segment joins its line
                             "ch 0 0 1 0 \"\x82\xA0\x81\r 6 6 6 6\r\n"  // a text, not a text and a segment
                             "lc3\r 9 10 11 12\n"             // a lone CR, an LF
                             "BL 1 2 \"\x90\x7D\x96\xCA\r\n"
                             "ch 1 1 1 0 \"a" + std::string(1, '\0') + "b\r\n"  // a NUL
                             "pl\r\n 0 0 1 1\r\n 1 1 2 0\r\n#\r\n" + longText +
                             "\r\n\n\r 3 3 4 4\r\r\n 7 7 8 8";  // no line end at the end
    // The same lines as text, for the UTF-8 and UTF-16 files (a surrogate pair among them).
    const std::u16string text = u"hq\r\nlg2\r\nly5\r\n 1 2 3 4\r\nch 0 0 1 0 \"\u3042\U0001F600\r\n 5 6 7 8\r\n"
                                u"lc3\r 9 10 11 12\nBL 1 2 \"\u56F3\u9762\r\nch 1 1 1 0 \"a\u00E9b\r\n"
                                u"pl\r\n 0 0 1 1\r\n 1 1 2 0\r\n#\r\nch 2 2 1 0 \"" +
                                std::u16string(40, u'w') + u"\U0001F600" + std::u16string(30, u'v') +
                                u"\r\n\r\n\n\r 3 3 4 4\r\r\n 7 7 8 8";
    const std::string utf8 = utf8::ToUtf8(text);
    TempDir dir;
    const struct {
        const char* name;
        std::string (*file)(const std::string& ansi, const std::string& utf8, const std::u16string& text, size_t shift);
        size_t unit;  // the pieces' bytes come in whole units
    } encodings[] = {
        {"ANSI", [](const std::string& a, const std::string&, const std::u16string&, size_t k) {
             return std::string(k, ' ') + "\r\n" + a;
         }, 1},
        {"UTF-8", [](const std::string&, const std::string& u, const std::u16string&, size_t k) {
             return "\xEF\xBB\xBF" + std::string(k, ' ') + "\r\n" + u;
         }, 1},
        {"UTF-16LE", [](const std::string&, const std::string&, const std::u16string& t, size_t k) {
             return testsupport::Utf16FileBytes(std::u16string(k, u' ') + u"\r\n" + t, false);
         }, 2},
        {"UTF-16BE", [](const std::string&, const std::string&, const std::u16string& t, size_t k) {
             return testsupport::Utf16FileBytes(std::u16string(k, u' ') + u"\r\n" + t, true);
         }, 2},
    };
    for (const auto& e : encodings) {
        for (size_t piece : {1u, 2u, 3u, 4u, 6u, 11u}) {
            const size_t bytes = std::max(piece - piece % e.unit, e.unit);
            for (size_t shift = 0; shift * e.unit < bytes + e.unit; ++shift) {
                const std::u16string path = readertest::U16(dir.Write("edges.txt", e.file(ansi, utf8, text, shift)));
                // The second thread on every piece of a few of them.
                ExpectSameDocument(path, std::string(e.name) + ", shift " + std::to_string(shift),
                                   {{piece, piece == 11 ? 0 : kNoAhead}});
            }
        }
    }
}

// The exact values and attributes of plain segments, on their own.
TEST(ReaderBytes, PlainSegments) {
    TempDir dir;
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(readertest::U16(
        dir.Write("seg.txt", "lc3\r\n -12345.6789012345 0.5 +7 -.25\r\npl\r\n1 2 3 4\n5 6 7 8\r#\r\n 9 9 9 9 "))));
    ASSERT_EQ(d.EntLineN, 3);
    EXPECT_EQ(entall_test::Describe(d.EntLine[0]), entall_test::Describe(TJwwEntLine{{0, 0, 0, 3, 1, 0, 0}, 0,
                                                                                      -12345.6789012345, 0.5, 7, -0.25}));
    EXPECT_EQ(d.EntLine[1].CrvNo, 1);
    EXPECT_EQ(d.EntLine[2].CrvNo, 1);
    EXPECT_EQ(d.EntLine[2].x2, 7.0);
    // The last line's trailing blank makes a fifth token: not a segment.
}

}  // namespace
