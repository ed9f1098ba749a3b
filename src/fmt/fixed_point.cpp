#include "fmt/fixed_point.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace brassvale::Fmt {
namespace {

constexpr std::array<double, FIXED_MAX_DECIMALS + 1> SCALE = {1, 10, 100, 1000};
constexpr std::array<std::uint64_t, FIXED_MAX_DECIMALS + 1> WHOLE_SCALE = {1, 10, 100, 1000};

// Below this a double holds every whole number and every half: the scaled value is rounded in
// whole numbers without losing its place.
constexpr double EXACT_BELOW = 4503599627370496.0;  // 2^52

}  // namespace

std::size_t fixed_point(char* out, double v, int decimals) {
    if (decimals < 0 || decimals > FIXED_MAX_DECIMALS || !(v >= 0)) return 0;
    const double scale = SCALE[static_cast<std::size_t>(decimals)];
    // The product is rounded once; fma gives exactly what that rounding dropped. Only a product
    // that lands on a half needs it: the exact value then lies on the side of what was dropped,
    // or on the half itself, which goes to the even neighbour. Elsewhere the exact value cannot
    // lie across a half from the rounded product, which would then not be the nearest double.
    const double scaled = v * scale;
    if (!(scaled < EXACT_BELOW)) return 0;
    const double dropped = std::fma(v, scale, -scaled);
    const double floor = std::floor(scaled);
    const double part = scaled - floor;
    auto n = static_cast<std::uint64_t>(floor);
    if (part > 0.5 || (part == 0.5 && (dropped > 0 || (dropped == 0 && n % 2 == 1)))) ++n;
    // Digits from the last, with the point after `decimals` of them and at least one before it.
    char digits[24];
    std::size_t count = 0;
    const std::uint64_t whole = WHOLE_SCALE[static_cast<std::size_t>(decimals)];
    std::uint64_t fraction = n % whole;
    for (int d = 0; d < decimals; ++d) {
        digits[count++] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    if (decimals > 0) digits[count++] = '.';
    std::uint64_t units = n / whole;
    do {
        digits[count++] = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units > 0);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = digits[count - 1 - i];
    return count;
}

}  // namespace brassvale::Fmt
