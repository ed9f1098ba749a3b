#pragma once

#include <array>
#include <string>
#include <string_view>

// The short number, rate and duration texts that every screen and message shows.
// Pure functions without state: safe to call from anywhere.
namespace brassvale::Fmt {

// Suffix by power of a thousand. Index 0 is never written: amounts below a thousand have none.
inline constexpr auto SUFFIX = std::to_array<std::string_view>({
    "",
    "K",
    "M",
    "B",
    "T",
    "Qa",
    "Qi",
    "Sx",
    "Sp",
    "Oc",
    "No",
    "Dc",
    "Ud",
    "Dd",
    "Td",
});

// An amount: "999", "1.23K", "45.6M", "789B", "1.50e45"; "∞" for infinities and NaN.
std::string num(double v);

// An amount per second: one decimal below ten ("9.9"), otherwise as num ("1.23K").
std::string rate(double v);

// A span of seconds in its two largest units: "45s", "12m 05s", "3h 07m", "2d 04h".
std::string duration(double sec);

}  // namespace brassvale::Fmt
