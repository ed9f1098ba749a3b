#pragma once
// An anvil stage on a started game, 650 x 300 units on a 960-pixel-high screen, wired to the
// model's signals as the screen wires it. Animation time moves only when the test says so,
// chance is scripted, sounds and vibrations are recorded.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/game.h"
#include "screen/art/art_resources.h"
#include "screen/art/icons.h"
#include "screen/stage/anvil_stage.h"
#include "screen/support/manual_animation_driver.h"
#include "screen/support/recording_vibrator.h"
#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"
#include "sfx/sfx.h"
#include "sfx/synth.h"
#include "sfx/voices.h"
#include "support/fake_host.h"

namespace brassvale::testing::anvil {

struct Played {
    std::string name;
    double volume_db;
    double pitch;
};

class PlayLog final : public Voices {
  public:
    explicit PlayLog(std::vector<Played>& plays) : plays_(plays) {}
    void load(int, std::span<const int16_t>) override {}
    void play(int, int sound, float gain, float pitch) override {
        plays_.push_back({std::string(SOUND_NAMES[static_cast<size_t>(sound)]),
                          20 * std::log10(static_cast<double>(gain)), pitch});
    }
    void stop() override {}

  private:
    std::vector<Played>& plays_;
};

class AnvilStageTest : public ::testing::Test {
  protected:
    // 650 x 300 units at 0.8 pixels per unit.
    static constexpr int WIDTH_PX = 520;
    static constexpr int HEIGHT_PX = 240;
    static constexpr double W = 650;
    static constexpr double H = 300;

    void SetUp() override {
        driver.install();
        load_art_resources();
        icons.load();
        units.set_window_height(960);
        game.start();
        sfx.start();
        // Draws come from the script; an empty script answers 0.5 (no crit, no gem, no ingot).
        auto scripted = [this] {
            if (draws.empty()) return 0.5;
            const double v = draws.front();
            draws.pop_front();
            return v;
        };
        game.rng.set_source(scripted);
        game.strike_phase = 0.5;  // outside the perfect zone
        stage = std::make_unique<AnvilStage>(game, sfx, vibrator, icons, units);
        stage->clock_ms = [this] { return clock; };
        // One script answers the model's draws and the stage's own, in the order they are made.
        stage->rng.set_source(scripted);
        stage->resize(WIDTH_PX, HEIGHT_PX);
        stage->show();
        stage->connect_signals();
        plays.clear();
    }

    void TearDown() override {
        stage.reset();
        driver.uninstall();
    }

    // Pixels of a point in stage units.
    QPoint px(double x, double y) const {
        return QPoint(static_cast<int>(std::lround(units.pxf(x))),
                      static_cast<int>(std::lround(units.pxf(y))));
    }
    void press(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(stage.get(), button, {}, px(x, y));
        QTest::mouseRelease(stage.get(), button, {}, px(x, y));
    }
    // Advances animation time and the stage's frame work together, in frames of 10 ms.
    void run_ms(int ms) {
        for (int t = 0; t < ms; t += 10) {
            const int step = std::min(10, ms - t);
            driver.advance_ms(step);
            stage->tick(step / 1000.0);
        }
    }
    int64_t taps() const {
        const auto it = game.stats.find("taps");
        return it == game.stats.end() ? 0 : it->second;
    }
    // The floating texts other than the tally now summing.
    std::vector<AnvilStage::FloatView> floats() const {
        std::vector<AnvilStage::FloatView> out;
        for (const auto& f : stage->floating_texts())
            if (!f.tally) out.push_back(f);
        return out;
    }
    // Starts a gem vein in the model and on the stage, as the event roll would.
    void start_gem_vein(double catch_seconds = 9) {
        game.pending_event = "gemvein";
        game.pending_event_t = catch_seconds;
        game.event_started.fire("gemvein");
    }

    ManualAnimationDriver driver;
    FakeHost host;
    Game game{host};
    std::vector<Played> plays;
    Sfx sfx{game.settings, std::make_unique<PlayLog>(plays)};
    RecordingVibrator vibrator;
    Icons icons;
    LayoutUnits units;
    std::deque<double> draws;
    qint64 clock = 0;
    std::unique_ptr<AnvilStage> stage;
};

}  // namespace brassvale::testing::anvil
