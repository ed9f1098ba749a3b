// The FORGE tab (the smelting card, the buy-amount selector and a row per building) and the
// UPGRADE tab (masteries that are due and gold upgrades below their last tier), with the drawn
// ingot chip and the numerals of the mastery titles.

#include <array>

#include "screen/ingot_chip.h"
#include "screen/main.h"

namespace brassvale {

namespace {

// One numeral per mastery threshold.
constexpr std::array<const char*, Game::MILESTONES.size()> ROMAN = {
    "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

}  // namespace

QWidget* Main::_ingot_chip(const MetalDef& m, double size) {
    return new IngotChip(_units, m.color, size);
}

QString Main::_roman(int64_t n) {
    const int64_t last = static_cast<int64_t>(ROMAN.size());
    const int64_t i = n < 1 ? 1 : (n > last ? last : n);
    return QString::fromLatin1(ROMAN[static_cast<size_t>(i - 1)]);
}

}  // namespace brassvale
