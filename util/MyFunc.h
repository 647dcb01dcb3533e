// MyFunc: stateless helpers shared by every unit — number/text conversions that
// define how numbers look in the host's files, 0-based UTF-16 text functions,
// character tests of the reader, small file/keyboard/colour functions, and the
// plane geometry with the program's own tolerances.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace MyFunc {

// --- conversions -----------------------------------------------------------
// Empty or malformed text (and, for floats, a value outside the Double range) gives 0.
int32_t StrToInt0(std::u16string_view s);
double StrToFloat0(std::u16string_view s);
// The token of ASCII bytes at p, up to the first blank, CR or LF (or `end`), read as
// a number in its common form: sign, digits, point, digits, a short exponent, a
// mantissa up to 2^53. When true, `out` is what StrToFloat0 gives for the token and
// `stop` is where it ends; false means the token needs StrToFloat0 itself. The bytes
// from `begin` to `end` must be readable (up to 16 of them before p are looked at).
bool QuickFloatToken(const char* begin, const char* p, const char* end, double& out, const char*& stop);
std::u16string IntStr(int32_t v);
// General format, 15 significant digits, always "." as the decimal separator.
std::u16string FloatStr(double v);
// The same texts appended to a buffer, for writers that build long lines.
void AppendIntStr(std::u16string& out, int32_t v);
void AppendFloatStr(std::u16string& out, double v);
// The same texts as ASCII bytes.
void AppendIntStr(std::string& out, int32_t v);
void AppendFloatStr(std::string& out, double v);

// --- 0-based text functions (UTF-16 code units) ------------------------------
int32_t TextLen(std::u16string_view s);
std::u16string TextChar(std::u16string_view s, int32_t index);
int32_t TextPos(std::u16string_view part, std::u16string_view s);
std::u16string TextMid(std::u16string_view s, int32_t index);
std::u16string TextCopy(std::u16string_view s, int32_t index, int32_t count);
std::u16string DelSpace(std::u16string_view s);
bool IsHankaku(std::u16string_view ch);
int32_t SurrogateKind(std::u16string_view ch);

// --- platform-backed ---------------------------------------------------------
bool IsFile(std::u16string_view fn);
bool DelFile(std::u16string_view fn);
bool IsEscKey();

int32_t RGBColor(int32_t r, int32_t g, int32_t b);

// --- geometry ----------------------------------------------------------------
// 0: both vertical or parallel (cx, cy untouched); 1: crossing on both widened
// segments; 2: the lines cross elsewhere.
int32_t LineCross(double x1, double y1, double x2, double y2,
                  double x3, double y3, double x4, double y4,
                  double& cx, double& cy);
bool SamePoint(double x1, double y1, double x2, double y2);
double PointDist(double x1, double y1, double x2, double y2);

}  // namespace MyFunc
