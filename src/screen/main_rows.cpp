// The rows of each tab, in list order. A tab whose cards are not built yet shows one card
// naming what will be there.

#include "screen/main.h"

namespace brassvale {

void Main::_build_forge_rows() {
    _add_row(_info_card(QStringLiteral(
        "The smelting card, the buy-amount selector and a row for every building will be here.")));
}

void Main::_build_upgrade_rows() {
    _add_row(_info_card(
        QStringLiteral("Mastery upgrades for your buildings and the gold upgrades will be here.")));
}

void Main::_build_guild_rows() {
    _add_row(_info_card(QStringLiteral(
        "The contract board, the daily and weekly quests and the achievements will be here.")));
    _add_row(_section(_achievements_title(), "g_trophy"));
}

void Main::_build_map_rows() {
    _add_row(_info_card(QStringLiteral(
        "The map of the depths and the card of the chosen expedition will be here.")));
}

void Main::_build_smith_rows() {
    _add_row(_info_card(QStringLiteral(
        "Your level, the hammers, the artifacts and the skill branches will be here.")));
}

void Main::_build_deeper_rows() {
    _add_row(_info_card(QStringLiteral("The delve card and the rune perks will be here.")));
}

}  // namespace brassvale
