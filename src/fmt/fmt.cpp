#include "fmt/fmt.h"

#include "fmt/fixed_point.h"
#include "fmt/thousands.h"
#include "game/convert.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace brassvale::Fmt {
namespace {

static_assert(SUFFIX.size() == 15, "one suffix per power of a thousand up to 10^42");
static_assert(THOUSANDS_MAX == 15, "the powers are found exactly up to the last suffix's");

// From this power of a thousand (10^45) on there are no suffixes left: e-notation takes over.
constexpr std::int64_t FIRST_E_POWER = static_cast<std::int64_t>(SUFFIX.size());

constexpr const char* INFINITE = "∞";

// Room for the longest text made here, a saturated day count: "106751991167300d 15h".
constexpr std::size_t BUFFER = 48;

// printf into a stack buffer: the fixed-point conversion rounds the exact stored value to the
// nearest text, ties to even, which is the rounding the game's numbers promise.
[[gnu::format(printf, 1, 2)]] std::string print(const char* format, ...) {
    char text[BUFFER];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return {};
    return std::string(text, std::min(static_cast<std::size_t>(n), sizeof text - 1));
}

// sign, then a with that many decimals, then the suffix: as print("%s%.*f%s") writes it, by
// the hand-written conversion where it can.
std::string fixed_text(const char* sign, double a, int decimals, std::string_view suffix) {
    char text[BUFFER];
    std::size_t n = 0;
    if (*sign != '\0') text[n++] = *sign;
    const std::size_t digits = fixed_point(text + n, a, decimals);
    if (digits == 0)
        return print("%s%.*f%.*s", sign, decimals, a, static_cast<int>(suffix.size()),
                     suffix.data());
    n += digits;
    return std::string(text, n).append(suffix);
}

std::atomic<Notation> chosen{Notation::game};

constexpr std::array<std::string_view, 3> NOTATION_NAMES = {"game", "scientific", "engineering"};

// a (at least a thousand) as a mantissa and a power of ten that is a multiple of step: one
// digit before the point for step 1, one to three for step 3, with the decimals of the game's
// own texts. A mantissa that rounds up to the next step moves to it: "1.00e16", not "10.00e15".
std::string exponent_form(const char* sign, double a, std::int64_t step) {
    std::int64_t x = floor_to_int(std::log10(a));
    x -= x % step;
    const double top = std::pow(10.0, static_cast<double>(step));
    double m = a / std::pow(10.0, static_cast<double>(x));
    // log10 can land a hair off at exact powers.
    if (m >= top) {
        m /= top;
        x += step;
    } else if (m < 1) {
        m *= top;
        x -= step;
    }
    for (int pass = 0; pass < 2; ++pass) {
        const int decimals = m < 10 ? 2 : m < 100 ? 1 : 0;
        char digits[BUFFER];
        std::snprintf(digits, sizeof digits, "%.*f", decimals, m);
        if (pass == 0 && std::strtod(digits, nullptr) >= top) {
            m /= top;
            x += step;
            continue;
        }
        return print("%s%se%" PRId64, sign, digits, x);
    }
    return {};
}

}  // namespace

void set_notation(Notation n) {
    chosen.store(n, std::memory_order_relaxed);
}

Notation notation() {
    return chosen.load(std::memory_order_relaxed);
}

std::string_view notation_name(Notation n) {
    return NOTATION_NAMES[static_cast<std::size_t>(n)];
}

Notation notation_named(std::string_view name) {
    for (std::size_t i = 0; i < NOTATION_NAMES.size(); ++i) {
        if (NOTATION_NAMES[i] == name) return static_cast<Notation>(i);
    }
    return Notation::game;
}

std::string num(double v) {
    if (!std::isfinite(v)) return INFINITE;
    const char* sign = v < 0 ? "-" : "";
    const double a = std::fabs(v);
    if (a < 1000) return fixed_text(sign, std::floor(a), 0, {});
    switch (notation()) {
        case Notation::scientific:
            return exponent_form(sign, a, 1);
        case Notation::engineering:
            return exponent_form(sign, a, 3);
        case Notation::game:
            break;
    }

    const std::int64_t e = thousands_power(a);
    if (e < FIRST_E_POWER) {
        const double m = a / thousand_to(e);
        // The decimals follow the unrounded mantissa, so 9999 stays "10.00K" rather than
        // jumping to the next band.
        const int decimals = m < 10 ? 2 : m < 100 ? 1 : 0;
        return fixed_text(sign, m, decimals, SUFFIX[static_cast<std::size_t>(e)]);
    }
    const std::int64_t x = floor_to_int(std::log(a) / std::log(10.0));
    const double m = a / std::pow(10.0, static_cast<double>(x));
    return print("%s%.2fe%" PRId64, sign, m, x);
}

std::string rate(double v) {
    // Compared by magnitude so that a negative rate gets the same short forms as a positive
    // one, and -∞ reads "∞" like every other value that is not finite (NaN fails the test).
    if (std::fabs(v) < 10) return print("%.1f", v);
    return num(v);
}

std::string duration(double sec) {
    // A span of time never runs backwards: an overdue timer reads "0s".
    const std::int64_t s = std::max<std::int64_t>(trunc_to_int(sec), 0);
    if (s < 60) return print("%" PRId64 "s", s);
    if (s < 3600) return print("%" PRId64 "m %02" PRId64 "s", s / 60, s % 60);
    if (s < 86400) return print("%" PRId64 "h %02" PRId64 "m", s / 3600, s % 3600 / 60);
    return print("%" PRId64 "d %02" PRId64 "h", s / 86400, s % 86400 / 3600);
}

}  // namespace brassvale::Fmt
