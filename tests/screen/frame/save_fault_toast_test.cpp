// Saves that keep failing are told on the screen: a toast naming the trouble after a minute of
// it, and not again for five minutes.

#include <filesystem>
#include <fstream>

#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

class SaveFaultToastTest : public MainFixture {
  protected:
    // A regular file where the save folder should be: nothing can be written under it.
    void block_the_save_folder() {
        std::ofstream(host.dir / "in_the_way") << "not a folder";
        kept_dir_ = host.dir;
        host.dir = host.dir / "in_the_way";
    }
    void TearDown() override {
        if (!kept_dir_.empty()) host.dir = kept_dir_;
        MainFixture::TearDown();
    }
    // Seconds of play in frames of a second, each autosave given the disk time it has between
    // two of them; the toasts shown on the way.
    std::vector<QString> play(int seconds) {
        std::vector<QString> shown;
        for (int t = 0; t < seconds; ++t) {
            host.now += 1;
            frames(1, 1.0);
            host.save_writer().wait();
            const QString now = screen->toast_showing() ? screen->toast_view()->message() : "";
            if (!now.isEmpty() && (shown.empty() || shown.back() != now)) shown.push_back(now);
            advance_ms(1000);  // the toast's own animation time
        }
        return shown;
    }

    std::filesystem::path kept_dir_;
};

TEST_F(SaveFaultToastTest, AFailureThatLastsAMinuteIsToldOnceThenEveryFiveMinutes) {
    open();
    block_the_save_folder();
    const QString told = QStringLiteral("Can't save: the save folder cannot be written");
    EXPECT_TRUE(play(65).empty());  // saves at 10, 20, ... 60 s: failing for 50 s, not yet told
    EXPECT_EQ(play(10), std::vector<QString>{told});
    EXPECT_TRUE(play(290).empty());
    EXPECT_EQ(play(10), std::vector<QString>{told});
    EXPECT_EQ(game.save_fault, SaveFault::other);
}

}  // namespace
}  // namespace brassvale::testing
