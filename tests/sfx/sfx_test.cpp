#include "sfx/sfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sfx/synth.h"

namespace brassvale {
namespace {

// Records what the player asks of its voices.
struct Log {
    struct Play {
        int voice;
        int sound;
        float gain;
        float pitch;
    };
    // Filled by appending, so position k is sound k only while loads arrive as 0, 1, 2 and so on;
    // load_order is kept to check that.
    std::vector<std::vector<int16_t>> loaded;  // by sound index, in load order
    std::vector<int> load_order;
    std::vector<Play> plays;
    int stops = 0;
    bool destroyed = false;
};

// Holds the log by reference and marks its own destruction there, so the log has to outlive the
// player that owns this object.
class RecordingVoices final : public Voices {
  public:
    explicit RecordingVoices(Log& log) : _log(log) {}
    ~RecordingVoices() override { _log.destroyed = true; }
    void load(int sound, std::span<const int16_t> samples) override {
        _log.load_order.push_back(sound);
        // Copied, since a span only views the caller's samples.
        _log.loaded.emplace_back(samples.begin(), samples.end());
    }
    void play(int voice, int sound, float gain, float pitch) override {
        _log.plays.push_back({voice, sound, gain, pitch});
    }
    void stop() override { ++_log.stops; }

  private:
    Log& _log;
};

// Member order matters: sfx is built from settings and log, so it comes last and is destroyed
// first, while the log its voices write to still exists.
struct Fixture : ::testing::Test {
    nlohmann::json settings = nlohmann::json::object();
    Log log;
    Sfx sfx{settings, std::make_unique<RecordingVoices>(log)};

    std::vector<int> voices() const {
        std::vector<int> v;
        for (const auto& p : log.plays)
            v.push_back(p.voice);
        return v;
    }
};

using SfxStart = Fixture;

TEST_F(SfxStart, LoadsTheSixSoundsInTableOrder) {
    EXPECT_TRUE(log.loaded.empty());
    // Known names also have no samples until start has run.
    EXPECT_TRUE(sfx.samples("clink").empty());
    sfx.start();
    EXPECT_TRUE(sfx.samples("bell").empty());
    EXPECT_EQ(log.load_order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(log.loaded.size(), 6u);
    for (size_t k = 0; k < SOUND_NAMES.size(); ++k) {
        EXPECT_EQ(log.loaded[k], synthesize(SOUND_NAMES[k])) << SOUND_NAMES[k];
        const auto kept = sfx.samples(SOUND_NAMES[k]);
        EXPECT_TRUE(
            std::equal(kept.begin(), kept.end(), log.loaded[k].begin(), log.loaded[k].end()));
    }
    EXPECT_TRUE(sfx.audible());
    EXPECT_EQ(sfx.next_voice(), 0);
}

TEST_F(SfxStart, RunsOnlyOnce) {
    sfx.start();
    // A second start that loaded again would bring the count to 12.
    sfx.start();
    EXPECT_EQ(log.loaded.size(), 6u);
}

TEST_F(SfxStart, ShutdownStopsEveryVoiceAndLaterSoundsAreSilent) {
    sfx.start();
    sfx.play("prestige");
    sfx.shutdown();
    EXPECT_EQ(log.stops, 1);
    EXPECT_TRUE(log.destroyed);
    EXPECT_FALSE(sfx.audible());
    sfx.play("clink");
    // Still only the fanfare from before shutdown: the click is not passed to the destroyed
    // voices, yet it moves the order on. The fanfare took voice 0 and the click voice 1, so 2 is
    // next.
    EXPECT_EQ(log.plays.size(), 1u);
    EXPECT_EQ(sfx.next_voice(), 2) << "the voice order keeps counting";
    // Shutting down twice is allowed, and the second call stops nothing.
    sfx.shutdown();
    EXPECT_EQ(log.stops, 1);
}

using SfxPlay = Fixture;

TEST_F(SfxPlay, VoicesAreTakenStrictlyInTurnSoTheSeventhCutsOffTheFirst) {
    sfx.start();
    // Eight plays on six voices: the last two wrap round to voices 0 and 1, which leaves 2 as the
    // next.
    const char* names[] = {"prestige", "clink", "crit", "buy", "coin", "nope", "clink", "coin"};
    for (const char* name : names)
        sfx.play(name);
    EXPECT_EQ(voices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1}));
    // The seventh sound lands on the voice still playing the fanfare.
    EXPECT_EQ(log.plays[6].voice, log.plays[0].voice);
    EXPECT_EQ(log.plays[6].sound, sound_index("clink"));
    EXPECT_EQ(sfx.next_voice(), 2);
}

TEST_F(SfxPlay, PassesSoundGainAndPitch) {
    sfx.start();
    // The inputs db and pitch are followed by what the voices must receive: the sound's table
    // index, the linear gain 10^(db/20) and the playback rate.
    struct Case {
        const char* name;
        double db;
        double pitch;
        int sound;
        float gain;
        float rate;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"clink", -8, 1.4, 0, 0.398107f, 1.4f},  // 10^(-8/20)
        {"crit", 0, 1, 1, 1.0f, 1.0f},           // the defaults play as synthesized
        {"buy", -20, 0.6, 2, 0.1f, 0.6f},       {"coin", -6, 1.6, 3, 0.501187f, 1.6f},
        {"nope", -inf, 1, 4, 0.0f, 1.0f},       // silent, but a voice is still taken
        {"prestige", nan, nan, 5, 1.0f, 1.0f},  // nonsense plays as synthesized
        {"prestige", 0, -2, 5, 1.0f, 1.0f},     // a rate must be positive
        {"prestige", 0, 0, 5, 1.0f, 1.0f},      // and a stopped rate would hold the voice
    };
    for (const Case& c : cases) {
        const size_t before = log.plays.size();
        sfx.play(c.name, c.db, c.pitch);
        // Stops the test here if nothing was recorded, because back() below needs a new entry.
        ASSERT_EQ(log.plays.size(), before + 1) << c.name;
        const Log::Play& p = log.plays.back();
        EXPECT_EQ(p.sound, c.sound) << c.name;
        // The table gives gains to six decimals, so they are compared within a tolerance.
        EXPECT_NEAR(p.gain, c.gain, 1e-5) << c.name << " at " << c.db << " dB";
        EXPECT_FLOAT_EQ(p.pitch, c.rate) << c.name << " at pitch " << c.pitch;
    }
}

TEST_F(SfxPlay, UnknownNamesPlayNothingAndKeepTheVoiceOrder) {
    sfx.start();
    sfx.play("clink");
    // Names must match exactly: a capital letter or a trailing space makes them unknown.
    for (std::string_view name : {"bell", "", "Clink", "prestige "})
        sfx.play(name);
    EXPECT_EQ(log.plays.size(), 1u);
    EXPECT_EQ(sfx.next_voice(), 1);
    // The next known sound gets voice 1, so the four unknown names used up none.
    sfx.play("buy");
    EXPECT_EQ(voices(), (std::vector<int>{0, 1}));
}

TEST_F(SfxPlay, SoundSettingIsReadBeforeEveryPlay) {
    struct Case {
        nlohmann::json settings;
        bool heard;
    };
    const Case cases[] = {
        {{{"sound", true}}, true},
        {{{"sound", false}}, false},
        {nlohmann::json::object(), true},  // never switched off
        {{{"vibrate", false}, {"keep_awake", false}}, true},
        {{{"sound", "off"}}, true},  // not a switch: sound stays on
        {{{"sound", 0}}, true},
        {nlohmann::json(), true},  // no settings at all
    };
    sfx.start();
    for (const Case& c : cases) {
        // Replaces the whole value inside the object the player already refers to, so one player
        // serves all the cases, even the null one.
        settings = c.settings;
        const size_t before = log.plays.size();
        const int next = sfx.next_voice();
        sfx.play("coin", -4, 0.8);
        EXPECT_EQ(log.plays.size(), before + (c.heard ? 1 : 0)) << c.settings.dump();
        // A muted play must leave the order alone. Six of the seven cases are heard, so the last
        // goes from voice 5 back to 0, hence the remainder.
        EXPECT_EQ(sfx.next_voice(), c.heard ? (next + 1) % 6 : next) << c.settings.dump();
    }
}

TEST_F(SfxPlay, SwitchingSoundOffSilencesOnlyLaterSounds) {
    sfx.start();
    sfx.play("prestige");
    settings["sound"] = false;
    // If muted plays counted, these ten would move the next voice from 1 to 5.
    for (int i = 0; i < 10; ++i)
        sfx.play("clink");
    EXPECT_EQ(log.stops, 0) << "the fanfare already playing finishes";
    EXPECT_EQ(sfx.next_voice(), 1);
    settings["sound"] = true;
    sfx.play("clink");
    EXPECT_EQ(voices(), (std::vector<int>{0, 1}));
}

TEST(SfxSilent, WithoutVoicesPlayStillKeepsTheVoiceOrder) {
    const nlohmann::json settings = {{"sound", true}};
    Sfx sfx(settings, nullptr);
    sfx.start();
    EXPECT_FALSE(sfx.audible());
    EXPECT_EQ(sfx.samples("prestige").size(), 19845u) << "sounds are still made";
    // Odd i plays a known sound: 1, 3 up to 13 make seven turns, while the eight unknown names
    // take none. Seven turns on six voices leave voice 1 next.
    for (int i = 0; i < 15; ++i)
        sfx.play(i % 2 ? "clink" : "bell");
    EXPECT_EQ(sfx.next_voice(), 7 % 6);
    sfx.shutdown();
}

}  // namespace
}  // namespace brassvale
