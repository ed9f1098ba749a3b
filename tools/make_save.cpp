// Writes a save file of a chosen hold into the data directory ($XDG_DATA_HOME/brassvale), for
// the measuring tools: they start the game on it.
//   make_save new            a game as a first launch makes it
//   make_save late           a hold deep into a long run, every system busy
//   make_save busy [gold/s]  an early hold at 1,000 gold earning that much (default 600), so
//                            that the gold readout changes every frame for the first seconds
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/game.h"
#include "support/late_game.h"

int main(int argc, char** argv) {
    using namespace brassvale;
    const std::string_view hold = argc > 1 ? argv[1] : "";
    if (hold != "new" && hold != "late" && hold != "busy") {
        std::fprintf(stderr, "usage: %s new | late | busy [gold per second]\n", argv[0]);
        return 2;
    }
    SystemHost host;
    Game game(host);
    game.start();
    if (hold == "late") testing::make_late_game(game);
    if (hold == "busy") {
        const double target = argc > 2 ? std::atof(argv[2]) : 600.0;
        // Units of the first building, enough to earn at least the target.
        const std::string id(Game::BUILDINGS[0].id);
        game.owned[id] = 1;
        const double one = game.gps();
        game.owned[id] = one > 0 ? static_cast<int64_t>(std::ceil(target / one)) : 1;
        game.gold = 1000;
        game.lifetime_gold = 1000;
        game.all_time_gold = 1000;
    }
    game.save_game();
    std::printf("%s hold saved to %s (%.0f gold a second)\n", argv[1],
                game.save_path().string().c_str(), game.gps());
    return 0;
}
