// Temporary empty steps until purchases, strikes and metals land. Delete each one as it is written.
#include "game/game.h"

namespace brassvale {

// Answers the buying, striking and smelting rules with constants: costs and rates are 0, purchases
// are refused, and the tick steps change nothing. A cost of 0 does not make anything free, because
// the buy methods return false without looking at price or balance.
double Game::building_cost(std::string_view) const { return 0; }
double Game::bulk_cost(std::string_view, int64_t) const { return 0; }
int64_t Game::max_affordable(std::string_view) const { return 0; }
int64_t Game::purchase_amount(std::string_view) const { return 0; }
// -1 means no milestone is left; 0 or less fails a test such as next > 0.
int64_t Game::next_milestone(std::string_view) const { return -1; }
double Game::milestone_cost(std::string_view) const { return 0; }
bool Game::milestone_available(std::string_view) const { return false; }
double Game::global_cost(const GlobalUpgradeDef&) const { return 0; }
int64_t Game::artifact_cost(const ArtifactDef&) const { return 0; }
int64_t Game::perk_cost(const RunePerkDef&) const { return 0; }
// The result is a reference, so it has to name an object that outlives the call; a table row does,
// while a temporary would dangle.
const HammerDef& Game::next_hammer() const { return HAMMERS[0]; }
bool Game::buy_building(std::string_view) { return false; }
bool Game::buy_milestone(std::string_view) { return false; }
bool Game::buy_global(const GlobalUpgradeDef&) { return false; }
bool Game::buy_hammer() { return false; }
bool Game::buy_artifact(const ArtifactDef&) { return false; }
bool Game::buy_skill(std::string_view) { return false; }
bool Game::buy_perk(const RunePerkDef&) { return false; }
double Game::tap() { return 0; }
bool Game::is_perfect_now() const { return false; }
void Game::_tick_strike(double) {}
void Game::_tick_combo(double) {}
std::string Game::_forge_ingot_from_strike() { return {}; }
void Game::_refresh_metal_rates() {}
double Game::ore_rate(std::string_view) { return 0; }
double Game::smelt_capacity() { return 0; }
double Game::recipe_ore(std::string_view) const { return 0; }
bool Game::ore_unlocked(std::string_view) { return false; }
bool Game::recipe_possible(std::string_view) { return false; }
bool Game::metal_unlocked(std::string_view) { return false; }
bool Game::smelting(std::string_view) { return false; }
// Stores no switch and fires no signal, so smelting answers false whichever value was passed.
void Game::set_smelt_enabled(std::string_view, bool) {}
double Game::ingot_rate(std::string_view) const { return 0; }
// Stocks stay put for any delta, even a negative or infinite one.
void Game::_tick_metals(double) {}

}  // namespace brassvale
