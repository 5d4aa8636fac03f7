// Bounded arithmetic shared by the renderer.
#include "htmltypes.h"

std::int32_t htmlMulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    if (c == 0) return -1;
    // The operands the renderer passes are clamped lengths and counts, so a × b fits in 64 bits;
    // clamp anyway so that a caller's mistake saturates instead of wrapping.
    constexpr std::int64_t kOperandLimit = std::int64_t(1) << 31;
    if (a > kOperandLimit) a = kOperandLimit;
    if (a < -kOperandLimit) a = -kOperandLimit;
    if (b > kOperandLimit) b = kOperandLimit;
    if (b < -kOperandLimit) b = -kOperandLimit;
    std::int64_t product = a * b;
    bool negative = (product < 0) != (c < 0);
    std::int64_t magnitude = (product < 0 ? -product : product);
    std::int64_t divisor = c < 0 ? -c : c;
    std::int64_t quotient = (magnitude + divisor / 2) / divisor;
    std::int64_t result = negative ? -quotient : quotient;
    return htmlClamp(result, INT32_MIN, INT32_MAX);
}
