// Temporary empty steps until events, contracts, quests and expeditions land. Delete each one as it
// is written.
#include "game/game.h"

namespace brassvale {


// Gives every query a fixed answer and makes every action do nothing, so callers can run while the
// game state stays as it was. No body reads its arguments or any member, so the order of calls
// does not matter.
double Game::stat_value(std::string_view) const { return 0; }
void Game::_check_achievements() {}
void Game::refresh_quests() {}
int64_t Game::quest_progress(const Quest&) const { return 0; }
bool Game::quest_done(const Quest&) const { return false; }
// False means refused: no reward is paid and the quest's claimed flag is left alone.
bool Game::claim_quest(const std::shared_ptr<Quest>&) { return false; }
int64_t Game::quests_ready() const { return 0; }
std::string Game::_today_key() { return {}; }
std::string Game::_week_key() { return {}; }
QuestList Game::_roll_quests(bool) { return {}; }
// One slot, not zero, though can_send still refuses every expedition.
int64_t Game::crew_slots() const { return 1; }
std::shared_ptr<ExpeditionRun> Game::expedition_running(std::string_view) const { return {}; }
double Game::expedition_supply_gold(const ExpeditionDef&) const { return 0; }
bool Game::can_send(const ExpeditionDef&) const { return false; }
bool Game::send_expedition(const ExpeditionDef&) { return false; }
double Game::expedition_left(const ExpeditionRun&) const { return 0; }
void Game::_check_expeditions() {}
std::string Game::claim_expedition(const std::shared_ptr<ExpeditionRun>&) { return {}; }
int64_t Game::expeditions_ready() const { return 0; }

}  // namespace brassvale
