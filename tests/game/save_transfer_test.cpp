// Export and import of the save through real files: the export is the save file byte for byte,
// an unreadable import changes nothing, a good one sets the current save aside and loads as the
// next launch would, with its pay for the time away.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/late_game.h"

namespace brassvale {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::FakeHost;

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_text(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> set_aside_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename();
        if (name.starts_with("brassvale.json.unreadable-")) names.push_back(name);
    }
    return names;
}

class SaveTransferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.start();
        fs::create_directories(elsewhere.dir);
    }

    FakeHost host;
    Game game{host};
    FakeHost elsewhere;  // a directory of the player's, away from the game's data
};

TEST_F(SaveTransferTest, ExportWritesTheSaveFileAsItIs) {
    testing::make_late_game(game);
    const fs::path out = elsewhere.dir / "my hold.json";
    ASSERT_TRUE(game.export_save(out));
    EXPECT_EQ(read_text(out), host.read_save());
    EXPECT_EQ(json::parse(read_text(out))["gold"], game.gold);
    // A place that cannot be written reports the failure: a folder under a plain file.
    write_text(elsewhere.dir / "notes.txt", "x");
    EXPECT_FALSE(game.export_save(elsewhere.dir / "notes.txt" / "hold.json"));
}

TEST_F(SaveTransferTest, AnUnreadableFileChangesNothing) {
    game.gold = 1234;
    game.save_game();
    const std::string before = host.read_save();
    const fs::path bad = elsewhere.dir / "bad.json";
    const std::string texts[] = {"{\"gold\": 5", "[1, 2, 3]", "", std::string("{}\0{}", 5)};
    for (const std::string& text : texts) {
        write_text(bad, text);
        EXPECT_EQ(game.import_save(bad), Game::Import::unreadable) << text;
    }
    EXPECT_EQ(game.import_save(elsewhere.dir / "missing.json"), Game::Import::unreadable);
    EXPECT_EQ(game.import_save(elsewhere.dir), Game::Import::unreadable);  // a folder
    EXPECT_EQ(game.gold, 1234);
    EXPECT_EQ(host.read_save(), before);
    EXPECT_TRUE(set_aside_in(host.dir).empty());
}

TEST_F(SaveTransferTest, AGoodFileSetsTheCurrentSaveAsideAndLoadsAsALaunchWould) {
    // The file to import: another hold's late game, saved an hour ago.
    FakeHost other;
    Game donor{other};
    donor.start();
    testing::make_late_game(donor);
    donor.settings["sound"] = false;
    donor.save_game();
    const fs::path file = elsewhere.dir / "other.json";
    fs::copy_file(other.save_file(), file);

    game.gold = 42;
    game.stats["taps"] = 7;
    game.achievements["tap_100"] = true;
    host.now += 3600;
    ASSERT_EQ(game.import_save(file), Game::Import::loaded);

    // The progress it replaced is kept aside, as it stood.
    const auto aside = set_aside_in(host.dir);
    ASSERT_EQ(aside.size(), 1u);
    const json kept = json::parse(read_text(host.dir / aside[0]));
    EXPECT_EQ(kept["gold"], 42);
    EXPECT_EQ(kept["stats"]["taps"], 7);

    // What is loaded is what a launch on that file loads, the hour away paid and reported.
    FakeHost launch;
    launch.now = host.now;
    fs::copy_file(file, launch.save_file());
    Game fresh{launch};
    fresh.start();
    fresh.save_game();
    EXPECT_EQ(host.read_save(), launch.read_save());
    ASSERT_TRUE(game.pending_offline);
    EXPECT_DOUBLE_EQ(game.pending_offline->seconds, 3600);
    EXPECT_EQ(game.stats["taps"], donor.stats["taps"]);
    EXPECT_EQ(game.settings["sound"], false);

    // It was saved at once: the next launch pays nothing again.
    Game next{host};
    next.start();
    EXPECT_FALSE(next.pending_offline);
    EXPECT_EQ(next.gold, game.gold);
}

TEST_F(SaveTransferTest, ImportingWhenTheDataFolderIsGoneStillKeepsTheProgressAside) {
    const fs::path file = elsewhere.dir / "tiny.json";
    write_text(file, R"({"v": 3, "gold": 900.0})");
    fs::remove(host.save_file());
    fs::remove_all(host.dir);
    ASSERT_EQ(game.import_save(file), Game::Import::loaded);
    EXPECT_EQ(game.gold, 900);
    EXPECT_EQ(set_aside_in(host.dir).size(), 1u);  // the save made just before, kept aside
}

}  // namespace
}  // namespace brassvale
