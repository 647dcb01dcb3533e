// Conversions, text functions, character tests and small helpers of MyFunc.
#include "util/MyFunc.h"

namespace MyFunc {

int32_t RGBColor(int32_t r, int32_t g, int32_t b) {
    // Wrapping 32-bit arithmetic, no masking or clamping of the components.
    return static_cast<int32_t>(static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                                static_cast<uint32_t>(b) * 65536u);
}

}  // namespace MyFunc
