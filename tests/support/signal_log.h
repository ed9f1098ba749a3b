#pragma once
// Records every signal of a Game as one line of text, in the order they fire, so tests can check
// signal orders and that a refused operation emitted nothing.

#include <string>
#include <vector>

#include "game/game.h"

namespace brassvale::testing {

class SignalLog {
  public:
    explicit SignalLog(Game& game) {
        game.changed.connect([this] { lines.push_back("changed"); });
        game.tapped.connect([this](double, bool) { lines.push_back("tapped"); });
        game.toast.connect([this](const std::string& m) { lines.push_back("toast:" + m); });
        game.event_started.connect(
            [this](const std::string& k) { lines.push_back("event_started:" + k); });
        game.event_ended.connect(
            [this](const std::string& k) { lines.push_back("event_ended:" + k); });
        game.achievement_unlocked.connect(
            [this](const std::string& n) { lines.push_back("achievement:" + n); });
        game.level_up.connect(
            [this](int64_t l) { lines.push_back("level_up:" + std::to_string(l)); });
        game.contract_changed.connect([this] { lines.push_back("contract_changed"); });
        game.perfect_strike.connect(
            [this](const std::string& m) { lines.push_back("perfect_strike:" + m); });
        game.quests_changed.connect([this] { lines.push_back("quests_changed"); });
        game.expedition_returned.connect(
            [this](const std::string& n) { lines.push_back("expedition_returned:" + n); });
    }

    std::vector<std::string> lines;
};

}  // namespace brassvale::testing
