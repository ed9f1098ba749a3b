#pragma once

#include <array>
#include <string>
#include <string_view>

// The short number, rate and duration texts that every screen and message shows.
// Functions without state but the one notation the player chose, which every text follows.
namespace brassvale::Fmt {

// How amounts of a thousand and more are written: the game's own suffixes ("1.23T"), scientific
// ("1.23e12") or engineering, with exponents in steps of three ("123e12").
enum class Notation { game, scientific, engineering };

// The notation num and rate write in, for the whole program; the game's own until set.
// Safe to call from any thread.
void set_notation(Notation n);
Notation notation();

// The notation's name as the settings keep it: "game", "scientific", "engineering"; and back,
// the game's own for any other text.
std::string_view notation_name(Notation n);
Notation notation_named(std::string_view name);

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

// An amount: "999", "1.23K", "45.6M", "789B", "1.50e45"; "∞" for infinities and NaN. In the
// other notations amounts below a thousand read the same, larger ones "1.23e15" (scientific)
// or "123e12" (engineering).
std::string num(double v);

// An amount per second: one decimal below ten ("9.9"), otherwise as num ("1.23K").
std::string rate(double v);

// A span of seconds in its two largest units: "45s", "12m 05s", "3h 07m", "2d 04h".
std::string duration(double sec);

}  // namespace brassvale::Fmt
