#pragma once
// A started game and its screen in a real 540 x 960 window on the off-screen platform, with
// animation time and the screen's clock moved only by the test and every sound recorded.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fmt/fmt.h"
#include "game/game.h"
#include "screen/frame/main.h"
#include "screen/frame/press_guard.h"
#include "screen/stage/anvil_stage.h"
#include "screen/support/manual_animation_driver.h"
#include "screen/support/recording_vibrator.h"
#include "screen/support/screenshot.h"
#include "screen/widgets/dialog_scroll.h"
#include "sfx/sfx.h"
#include "sfx/synth.h"
#include "sfx/voices.h"
#include "support/fake_host.h"

namespace brassvale::testing {

// The sounds asked for, by name.
struct SoundLog {
    struct Play {
        std::string name;
        float gain;
        float pitch;
    };
    std::vector<Play> plays;
};

class RecordingVoices final : public Voices {
  public:
    explicit RecordingVoices(SoundLog& log) : log_(log) {}
    void load(int, std::span<const int16_t>) override {}
    void play(int, int sound, float gain, float pitch) override {
        log_.plays.push_back({std::string(SOUND_NAMES[static_cast<size_t>(sound)]), gain, pitch});
    }
    void stop() override {}

  private:
    SoundLog& log_;
};

class MainFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        driver.install();
        // The same chances on every run, so screenshots and lists are the same on every run.
        game.rng.set_source([engine = std::mt19937_64(20261230)]() mutable {
            return static_cast<double>(engine() >> 11) * 0x1.0p-53;
        });
        game.start();
        sfx.start();
    }

    void TearDown() override {
        screen.reset();
        flush_deletions();
        driver.uninstall();
    }

    // Builds and shows the screen, at the game's default portrait size unless told otherwise.
    Main& open(int w = 540, int h = 960) {
        screen = std::make_unique<Main>(game, sfx, vibrator);
        screen->resize(w, h);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        screen->start();
        // Everything that moves with the program clock stands still unless a test moves it, so
        // screenshots are the same on every run.
        screen->stage()->clock_ms = [this] { return clock_ms; };
        // The stage's own chances (where a sprite drifts, where a text floats) are fixed too.
        screen->stage()->rng.set_source([engine = std::mt19937_64(20261231)]() mutable {
            return static_cast<double>(engine() >> 11) * 0x1.0p-53;
        });
        settle();
        return *screen;
    }

    // Runs posted layout requests and deferred deletions, as the event loop would.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        flush_deletions();
    }
    static void flush_deletions() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Moves animation time on in steps of 10 ms.
    void advance_ms(int ms) {
        for (int left = ms; left > 0; left -= 10)
            driver.advance_ms(std::min(left, 10));
    }

    // The player takes in what the list shows now before pressing, as a person does: the
    // program clock moves on long enough for a button that has just come under the pointer to
    // take presses.
    void look() { clock_ms += PressGuard::SETTLE_MS; }

    // Renders the whole window to <build dir>/screenshots/<file>, checks its size and compares it
    // with its reference picture (screenshot.h). Text
    // changes lay the list out again through a chain of posted requests, as the event loop runs
    // them between frames, so those run first.
    void shoot(const std::string& file, QSize size = QSize(540, 960));

    // Brings w into the open dialog's view, then clicks it as the pointer would.
    void click_in_dialog(QWidget* w) {
        ASSERT_NE(w, nullptr);
        if (auto* scroll = screen->dialog_panel()->findChild<DialogScroll*>())
            scroll->ensureWidgetVisible(w);
        settle();
        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          w->mapTo(screen.get(), w->rect().center()));
        settle();
    }

    // Frames of the model and the screen, as the frame loop runs them.
    void frames(int n, double delta) {
        for (int i = 0; i < n; ++i) {
            game.tick(delta);
            screen->tick(delta);
        }
    }

    int count_sound(const std::string& name) const {
        int n = 0;
        for (const auto& p : sounds.plays)
            n += p.name == name;
        return n;
    }

    FakeHost host;
    Game game{host};
    SoundLog sounds;
    Sfx sfx{game.settings, std::make_unique<RecordingVoices>(sounds)};
    RecordingVibrator vibrator;
    ManualAnimationDriver driver;
    qint64 clock_ms = 0;  // the screen's program clock
    std::unique_ptr<Main> screen;
};

// Every label under a widget whose text is exactly text, or null.
inline Label* find_label(QWidget* root, const QString& text) {
    for (Label* l : root->findChildren<Label*>())
        if (l->text() == text) return l;
    return nullptr;
}

inline Button* find_button(QWidget* root, const QString& text) {
    for (Button* b : root->findChildren<Button*>())
        if (b->text() == text) return b;
    return nullptr;
}

// A left click in the middle of a widget, as the pointer delivers it.
inline void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(w, button, Qt::NoModifier, w->rect().center());
}

inline void MainFixture::shoot(const std::string& file, QSize size) {
    settle();
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    const QImage image = screen->grab().toImage();
    EXPECT_EQ(image.size(), size);
    expect_matches_reference(image, file);
}

}  // namespace brassvale::testing
