// The quest templates that daily and weekly quests are drawn from; each "%s" takes the target.
#include "game/game.h"

namespace brassvale {

// Daily target ranges, inclusive; a weekly target is WEEKLY_X times a daily one.
const std::array<QuestTemplate, 8> Game::QUEST_TEMPLATES = std::to_array<QuestTemplate>({
    {"taps", "Strike the anvil %s times", 400, 800},
    {"perfects", "Land %s perfect strikes", 40, 90},
    {"crits", "Land %s crits", 20, 50},
    {"contracts", "Deliver %s contracts", 2, 4},
    {"events", "Catch %s forge events", 3, 6},
    {"buildings_bought", "Build %s buildings", 40, 90},
    {"ingots", "Smelt %s ingots", 150, 400},
    {"expeditions", "Finish %s expeditions", 1, 3},
});

}  // namespace brassvale
