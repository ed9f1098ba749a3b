// Export save… and Import save… through clicks in the settings, with real files chosen where
// the desktop's file dialogs would ask.

#include <QDir>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

namespace fs = std::filesystem;

// Reads in binary so two files can be compared byte for byte. A file that cannot be opened gives
// an empty string, not an error, so check that it exists first where that matters.
std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_text(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Adds one for each name with the prefix, as the bool from starts_with counts as 0 or 1. The
// folder must exist, or directory_iterator throws.
size_t set_aside_count(const fs::path& dir) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().starts_with("brassvale.json.unreadable-");
    return n;
}

class SaveTransferScreenTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        // The tests write straight into this folder, and an ofstream does not create missing
        // directories.
        fs::create_directories(player.dir);
    }

    // Opens the screen with the file dialogs answering with these paths.
    Main& open_choosing(const fs::path& export_to, const fs::path& import_from) {
        // The window has to be open first, since the two choosers are set on it. They hold copies
        // of the paths because they run on a later click, when the arguments passed here may be
        // gone.
        Main& m = open();
        m.choose_export_file = [export_to, this] {
            ++asked;
            return QString::fromStdString(export_to.string());
        };
        m.choose_import_file = [import_from, this] {
            ++asked;
            return QString::fromStdString(import_from.string());
        };
        return m;
    }

    // The second button is looked up only after the first click, as it is found in the panel that
    // click opens.
    void press_in_settings(const char* text) {
        click_in_dialog(screen->settings_button());
        click_in_dialog(find_button(screen->dialog_panel(), QString::fromUtf8(text)));
    }

    FakeHost player;  // the player's own folder
    int asked = 0;
};

TEST_F(SaveTransferScreenTest, ExportWritesTheGameFileWhereChosen) {
    game.gold = 31337;
    const fs::path out = player.dir / "backup.json";
    Main& m = open_choosing(out, {});
    press_in_settings("Export save…");
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(fs::exists(out));
    // Compared with the host's own save as well, so the export and the game's file must hold the
    // same bytes.
    EXPECT_EQ(read_text(out), host.read_save());
    EXPECT_EQ(nlohmann::json::parse(read_text(out))["gold"], 31337);
    EXPECT_EQ(m.toast_view()->message(), "Save exported");
}

TEST_F(SaveTransferScreenTest, AnExportThatCannotBeWrittenSaysSo) {
    // A regular file stands where the path needs a folder, so opening anything under it fails
    // whatever the permissions are.
    write_text(player.dir / "plain", "x");
    Main& m = open_choosing(player.dir / "plain" / "backup.json", {});
    press_in_settings("Export save…");
    EXPECT_EQ(m.toast_view()->message(), "The save could not be written there.");
}

TEST_F(SaveTransferScreenTest, ChangingYourMindAtTheFileDialogDoesNothing) {
    Main& m = open_choosing({}, {});
    // Replaces the chooser set by open_choosing, so this answer is not counted in asked.
    m.choose_import_file = [] { return QString(); };
    press_in_settings("Import save…");
    EXPECT_TRUE(m.dialog_open());  // still the settings
    EXPECT_NE(find_label(m.dialog_panel(), "Settings"), nullptr);
    EXPECT_FALSE(m.toast_showing());
}

TEST_F(SaveTransferScreenTest, AnUnreadableFileIsOneSentenceAndChangesNothing) {
    game.gold = 500;
    // Saved first so that there is a file on disk to compare with after the refused import.
    game.save_game();
    const std::string before = host.read_save();
    const fs::path bad = player.dir / "photo.json";
    // The byte 0x89 cannot begin a JSON value, so parsing fails at the very start.
    write_text(bad, "\x89PNG not a save");
    Main& m = open_choosing({}, bad);
    press_in_settings("Import save…");
    EXPECT_EQ(m.toast_view()->message(), "That file is not a save the game can read.");
    EXPECT_EQ(game.gold, 500);
    EXPECT_EQ(host.read_save(), before);
    EXPECT_EQ(set_aside_count(host.dir), 0u);
    // No question was asked.
    EXPECT_EQ(find_button(m.dialog_panel(), "Yes"), nullptr);
}

TEST_F(SaveTransferScreenTest, AGoodFileAsksThenLoadsKeepsTheOldAsideAndWelcomesBack) {
    // A hold with income, exported two hours ago.
    FakeHost other;
    // A second game on its own host, so its saves do not touch the file of the game under test.
    Game donor{other};
    donor.start();
    donor.owned["prospector"] = 40;
    donor.gold = 777;
    donor.settings["sound"] = false;
    donor.save_game();
    const fs::path file = player.dir / "from my laptop.json";
    fs::copy_file(other.save_file(), file);
    // Only the clock of the importing host moves, by 7200 seconds; the donor's file keeps its
    // earlier time. The difference is the 2h 00m of the report below.
    host.now += 2 * 3600;

    game.gold = 123;
    Main& m = open_choosing({}, file);
    press_in_settings("Import save…");
    // Asked first; Cancel leaves everything as it was.
    ASSERT_NE(find_button(m.dialog_panel(), "Yes"), nullptr);
    click_in_dialog(find_button(m.dialog_panel(), "Cancel"));
    EXPECT_EQ(game.gold, 123);
    EXPECT_EQ(set_aside_count(host.dir), 0u);

    press_in_settings("Import save…");
    click_in_dialog(find_button(m.dialog_panel(), "Yes"));
    EXPECT_EQ(game.count("prospector"), 40);
    EXPECT_EQ(game.settings["sound"], false);
    // The replaced save goes under the same prefix as an unreadable one, taking the count from 0
    // after Cancel to 1 after Yes.
    EXPECT_EQ(set_aside_count(host.dir), 1u);
    // The two hours away earned a welcome-back report.
    ASSERT_TRUE(m.dialog_open());
    EXPECT_NE(find_label(m.dialog_panel(), "Welcome back!"), nullptr);
    EXPECT_NE(find_label(m.dialog_panel(), "Your dwarves kept working for 2h 00m"), nullptr);
    // More than the donor's 777, because the income of the time away is added to the imported
    // gold.
    EXPECT_GT(game.gold, 777);
    EXPECT_EQ(m.toast_view()->message(), "Save imported");
    // One save slot: the game's file is the imported hold, saved at once.
    EXPECT_EQ(nlohmann::json::parse(host.read_save())["owned"]["prospector"], 40);
}

}  // namespace
}  // namespace brassvale::testing
