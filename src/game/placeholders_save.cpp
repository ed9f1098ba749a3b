// Temporary empty steps until delving and the save file land. Delete each one as it is written.
#include "game/game.h"

namespace brassvale {

int64_t Game::runestones_for(double) const { return 0; }
int64_t Game::prestige_gain() const { return 0; }
bool Game::can_prestige() const { return false; }
bool Game::delve_worth_it() const { return false; }
void Game::prestige() {}
void Game::_reset_run_state() {}
void Game::reset_all() {}
Goal Game::next_goal() const { return {}; }
std::filesystem::path Game::save_path() const { return {}; }
void Game::save_game() {}
void Game::load_game() {}
void Game::_apply_offline(bool) {}
IdMap<int64_t> Game::_load_int_dict(const nlohmann::json&, std::string_view) { return {}; }

}  // namespace brassvale
