// The reader's tokenizer: blanks and tabs, quotes and "=" (literal mode), control
// characters, full-width and half-width characters, surrogate pairs, and the 400 slots.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "exchange/JwwGaibu_read.h"

namespace {

std::vector<std::u16string> Tokens(std::u16string_view line) {
    jwwread::TokenLine tl;
    jwwread::Tokenize(line, tl);
    std::vector<std::u16string> v;
    for (int32_t i = 0; i < tl.n; ++i) v.emplace_back(tl.t(i));
    return v;
}

using V = std::vector<std::u16string>;

TEST(ReaderTokens, Table) {
    const struct {
        std::u16string line;
        V tokens;
    } cases[] = {
        {u"", {u""}},
        {u"   ", {u""}},
        {u"  lg3   5", {u"lg3", u"5"}},
        {u" -4200 0 4200 0", {u"-4200", u"0", u"4200", u"0"}},
        {u"0 0 10 0 ", {u"0", u"0", u"10", u"0", u""}},
        {u"0 0 10 0   ", {u"0", u"0", u"10", u"0", u""}},
        {u"a\tb\t\t c", {u"a", u"b", u"c"}},
        {u"\ta", {u"a"}},
        {u"ch 1 2 3 4 \"ab  c\"d", {u"ch", u"1", u"2", u"3", u"4", u"ab  c\"d"}},
        {u"cn\"$<ＭＳ ゴシック>", {u"cn$<ＭＳ ゴシック>"}},
        {u"file=C:\\jww\\a b\\c.jww", {u"file=C:\\jww\\a b\\c.jww"}},
        {u"x=a \"b\" c=d", {u"x=a \"b\" c=d"}},
        {u"= x", {u"= x"}},
        {u"a\"b c", {u"ab c"}},
        {u"a \"", {u"a", u""}},
        {u"\"", {u""}},
        {u"a \"\tb\tc", {u"a", u"bc"}},
        {u"ａ\u3000ｂ c", {u"ａ\u3000ｂ", u"c"}},
        {u"ｱｲ ｳ", {u"ｱｲ", u"ｳ"}},
        {u"a\u007Fb", {u"a\u007Fb"}},
        {u"\U0001F600 x", {u"\U0001F600", u"x"}},
        {u"a\U0001F600b", {u"a\U0001F600b"}},
        {u"\xD83D x", {u"\xD83D", u"x"}},
        {u"a\x01" u"b c\x1B" u"d e", {u"ab", u"cd", u"e"}},
        {u"\x01\x02 a", {u"a"}},
        {u"cn\"$\x01<x>", {u"cn$<x>"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tokens(c.line), c.tokens) << "line: [" << c.line.size() << " units]";
}

// The tokenizer's rules taken one code unit at a time, as a reference.
std::vector<std::u16string> ReferenceTokens(std::u16string_view line) {
    std::vector<std::u16string> slots(1);
    bool literal = false;
    for (char16_t c : line) {
        const bool halfWidth = (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F);
        if (!halfWidth && c >= 0x20) {
            slots.back() += c;
        } else if (c < 0x20) {
            if (c == u'\t' && !literal && !slots.back().empty()) slots.emplace_back();
        } else if (!literal && c == u'"') {
            literal = true;
        } else if (!literal && c == u'=') {
            slots.back() += c;
            literal = true;
        } else if (!literal && c == u' ') {
            if (!slots.back().empty()) slots.emplace_back();
        } else {
            slots.back() += c;
        }
    }
    return slots;
}

// Random lines over the characters that matter, at every position of the four-unit
// steps, against the reference.
TEST(ReaderTokens, MatchesTheRulesOnRandomLines) {
    const char16_t alphabet[] = {u'a', u'1', u'-', u'.', u' ', u' ', u'\t', u'"', u'=', u'\x01', u'\x1F',
                                 u'!', u'~', u'\x7F', u'ｱ', u'\u3000', u'Ａ', u'\xD83D', u'\xDE00', u'\xFF01'};
    std::mt19937 rng(400);
    for (int round = 0; round < 5000; ++round) {
        std::u16string line;
        const int len = static_cast<int>(rng() % 48);
        for (int i = 0; i < len; ++i) {
            // Mostly word characters, so that long words cross the steps.
            line += alphabet[rng() % 3 == 0 ? rng() % std::size(alphabet) : rng() % 4];
        }
        ASSERT_EQ(Tokens(line), ReferenceTokens(line)) << "round " << round << ", line " << testing::PrintToString(line);
    }
}

std::u16string Words(int count, const std::u16string& tail = u"") {
    std::u16string s;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) s += u' ';
        for (char ch : std::to_string(i)) s += static_cast<char16_t>(ch);
    }
    return s + tail;
}

TEST(ReaderTokens, FourHundredSlots) {
    const struct {
        const char* what;
        std::u16string line;
        int32_t n;
        std::u16string last;
    } cases[] = {
        {"399 words", Words(399), 399, u"399"},
        {"399 words and a blank", Words(399, u" "), 400, u""},
        {"400 words", Words(400), 400, u"400"},
        {"400 words and a blank", Words(400, u" "), 400, u"400"},
        {"500 words", Words(500), 400, u"400"},
        {"399 words and a quoted text", Words(399, u" \"a b c"), 400, u"a b c"},
        {"400 words and a quoted text", Words(400, u" \"a b c"), 400, u"400"},
    };
    for (const auto& c : cases) {
        jwwread::TokenLine tl;
        jwwread::Tokenize(c.line, tl);
        EXPECT_EQ(tl.n, c.n) << c.what;
        EXPECT_EQ(tl.t(tl.n - 1), c.last) << c.what;
        EXPECT_EQ(tl.t(0), u"1") << c.what;
    }
}

// The shortcut for lines of plain words and blanks against the general tokenizer on
// host-like lines (numbers, keywords, runs of blanks, now and then a tab, quote, "=",
// control or full-width character) and on lines around the last slot: same count, same
// texts, and the same spans of the line.
TEST(ReaderTokens, ShortcutMatchesTheGeneralTokenizer) {
    const char16_t special[] = {u'\t', u'"', u'=', u'\x01', u'\x1F', u'\x7F', u'\u3000', u'ｱ', u'\xD83D'};
    const char16_t word[] = {u'0', u'1', u'9', u'-', u'.', u'e', u'l', u'c', u'!', u'~'};
    std::mt19937 rng(4242);
    // Built with append: GCC 12 warns falsely (-Wrestrict) on "literal" + std::u16string.
    std::u16string padded(u" ");
    padded.append(Words(399)).append(u" ");
    std::vector<std::u16string> lines = {Words(399), Words(399, u" "), Words(400), Words(400, u" "), Words(401),
                                         Words(500, u" "), padded, Words(400, u"\t"), u""};
    for (int round = 0; round < 4000; ++round) {
        std::u16string line;
        const int words = static_cast<int>(rng() % 5 == 0 ? rng() % 420 : rng() % 10);
        for (int w = 0; w < words; ++w) {
            line.append(rng() % 4 == 0 ? rng() % 3 : 1, u' ');
            for (int k = static_cast<int>(rng() % 18); k >= 0; --k) line += word[rng() % std::size(word)];
        }
        if (rng() % 4 == 0) line += u' ';
        if (rng() % 6 == 0) line.insert(rng() % (line.size() + 1), 1, special[rng() % std::size(special)]);
        lines.push_back(line);
    }
    for (const std::u16string& line : lines) {
        jwwread::TokenLine fast, general;
        jwwread::Tokenize(line, fast);
        jwwread::TokenizeGeneral(line, general);
        ASSERT_EQ(fast.n, general.n) << testing::PrintToString(line);
        for (int32_t i = 0; i < general.n; ++i) {
            ASSERT_EQ(fast.t(i), general.t(i)) << "token " << i << " of " << testing::PrintToString(line);
            const bool inLine = general.ptr[i] >= line.data() && general.ptr[i] <= line.data() + line.size();
            if (inLine) {
                ASSERT_EQ(fast.ptr[i], general.ptr[i]) << "token " << i << " of " << testing::PrintToString(line);
            }
        }
    }
}

// Tokens rebuilt around dropped characters keep their text while later ones are rebuilt
// too, on a long line and after a shorter line reused the same token buffer.
TEST(ReaderTokens, RebuiltTokensStayValid) {
    jwwread::TokenLine tl;
    jwwread::Tokenize(u"a\x01" u"b", tl);
    std::u16string line;
    V expect;
    for (int i = 0; i < 200; ++i) {
        line += u"x\x01y ";
        expect.push_back(u"xy");
    }
    expect.push_back(u"");
    jwwread::Tokenize(line, tl);
    V got;
    for (int32_t i = 0; i < tl.n; ++i) got.emplace_back(tl.t(i));
    EXPECT_EQ(got, expect);
}

}  // namespace
