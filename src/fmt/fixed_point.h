#pragma once
// A number with a few decimals written as printf's "%.*f" writes it, without printf: the gold
// readout is rewritten every frame, and the general conversion's code cost more there than the
// rest of the readout's work.

#include <cstddef>

namespace brassvale::Fmt {

// The most decimals fixed_point writes.
inline constexpr int FIXED_MAX_DECIMALS = 3;

// Writes v (finite, at least 0) with that many decimals (0 to FIXED_MAX_DECIMALS) into out,
// which has room for 24 characters, and returns the length written: the exact stored value
// rounded to the nearest text, ties to even, as "%.*f" rounds it. Returns 0 and writes nothing
// for a value out of that range, or one too large to be rounded exactly in whole numbers.
std::size_t fixed_point(char* out, double v, int decimals);

}  // namespace brassvale::Fmt
