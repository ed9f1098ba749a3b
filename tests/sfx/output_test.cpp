// The player on a real OpenAL Soft device. OpenAL reads its configuration once per process, on
// first use, so every case runs in a fresh child process (a thread-safe death test re-runs the
// program) with the environment set for it; the test program itself never opens a device.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sfx/sfx.h"
#include "sfx/synth.h"
#include "sfx/wave_file.h"

namespace brassvale {
namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
  public:
    ScopedEnv& set(const char* name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name);
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        _apply(name, value);
        return *this;
    }
    ~ScopedEnv() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it)
            _apply(it->first, it->second);
    }

  private:
    static void _apply(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

void pause_for(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Ends a child: skips exit handlers, so the leak checker does not judge OpenAL's internals.
[[noreturn]] void end_child(int code, const char* why = nullptr) {
    if (why) std::fprintf(stderr, "%s\n", why);
    std::fflush(nullptr);
    std::_Exit(code);
}

std::string output_path(const std::string& leaf) {
    return std::string(BRASSVALE_TEST_OUTPUT_DIR) + "/sfx_" + leaf;
}

// ---- No audio device, and the silent null device -------------------------------------------

struct DeviceCase {
    const char* drivers;  // ALSOFT_DRIVERS for the child
    bool audible;
};

class SfxDevice : public ::testing::TestWithParam<DeviceCase> {};

// Plays like a busy session and fails the child if anything is printed while it does.
void quiet_session(const DeviceCase& c) {
    nlohmann::json settings = nlohmann::json::object();
    Sfx sfx(settings);
    sfx.start();
    if (sfx.audible() != c.audible) end_child(2, "unexpected device state after start");

    const std::string log = output_path(std::string("quiet_session_") + c.drivers + ".log");
    std::fflush(nullptr);
    const int out = dup(1), err = dup(2);
    if (std::freopen(log.c_str(), "w", stderr) == nullptr) end_child(3, "cannot capture output");
    dup2(2, 1);
    for (int i = 0; i < 200; ++i) {
        sfx.play(SOUND_NAMES[static_cast<size_t>(i % 6)], -4, 0.9 + 0.001 * i);
        sfx.play("bell");
    }
    settings["sound"] = false;
    for (int i = 0; i < 50; ++i)
        sfx.play("clink");
    std::fflush(nullptr);
    dup2(out, 1);
    dup2(err, 2);

    std::ifstream in(log);
    const std::string printed((std::istreambuf_iterator<char>(in)), {});
    if (!printed.empty()) end_child(4, ("printed while playing: " + printed).c_str());
    if (sfx.next_voice() != 200 % 6) end_child(5, "voice order lost");
    sfx.shutdown();
    if (sfx.audible()) end_child(6, "still audible after shutdown");
    end_child(0);
}

TEST_P(SfxDevice, GameRunsOnAndPrintsNothingWhilePlaying) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedEnv env;
    env.set("ALSOFT_DRIVERS", GetParam().drivers).set("ALSOFT_CONF", std::nullopt);
    EXPECT_EXIT(quiet_session(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    OpenAl, SfxDevice,
    // An unknown backend name leaves OpenAL without any device, as on a headless machine.
    ::testing::Values(DeviceCase{"no-such-backend", false}, DeviceCase{"null", true}),
    [](const auto& info) { return std::string(info.param.audible ? "Null" : "NoDevice"); });

// ---- What reaches the output: OpenAL Soft's wave writer --------------------------------------

constexpr double CLINK_PITCH = 1.4;
constexpr double PRESTIGE_PITCH = 1.3;

// The child's half: plays five separate passages with silence between them.
void wave_session() {
    nlohmann::json settings = nlohmann::json::object();
    Sfx sfx(settings);
    sfx.start();
    if (!sfx.audible()) end_child(2, "the wave writer did not open");
    pause_for(0.1);
    sfx.play("clink", 0, CLINK_PITCH);  // 1: reference level
    pause_for(0.25);
    sfx.play("clink", -8, CLINK_PITCH);  // 2: the buy-amount chooser's click
    pause_for(0.25);
    sfx.play("prestige", 0, PRESTIGE_PITCH);  // 3: achievement fanfare
    pause_for(0.8);
    for (int others : {6, 5}) {  // 4 and 5: a fanfare followed by others
        sfx.play("prestige");
        for (int k = 0; k < others; ++k) {
            pause_for(0.05);
            sfx.play("clink", -8, CLINK_PITCH);
        }
        pause_for(0.8);  // longer than the rest of an uncut fanfare
    }
    sfx.shutdown();  // closing the device completes the file
    end_child(0);
}

struct Passage {
    size_t begin, end;  // frames
};

// Stretches of sound, split wherever the output stays silent for at least `gap` frames.
std::vector<Passage> passages(const std::vector<float>& x, size_t gap) {
    std::vector<Passage> found;
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::fabs(x[i]) < 1e-4f) continue;
        if (!found.empty() && i - found.back().end < gap)
            found.back().end = i + 1;
        else
            found.push_back({i, i + 1});
    }
    return found;
}

double energy(const std::vector<float>& x, const Passage& p) {
    double e = 0;
    for (size_t i = p.begin; i < p.end; ++i)
        e += double(x[i]) * x[i];
    return e;
}

// Power at frequency f over the passage (Goertzel).
double power_at(const std::vector<float>& x, const Passage& p, double f, int rate) {
    const double c = 2 * std::cos(2 * std::numbers::pi * f / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = p.begin; i < p.end; ++i) {
        const double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

double strongest_frequency(const std::vector<float>& x, const Passage& p, int rate) {
    double best_f = 0, best = -1;
    for (double f = 200; f <= 10000; f += 5) {
        const double pw = power_at(x, p, f, rate);
        if (pw > best) best = pw, best_f = f;
    }
    return best_f;
}

TEST(SfxWaveOutput, PitchVolumeLengthAndVoiceStealingReachTheOutput) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string wav = output_path("wave_output.wav");
    const std::string conf = output_path("wave_output.conf");
    {
        std::ofstream out(conf);
        out << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = float32\n"
               "frequency = 44100\nhrtf = false\noutput-limiter = false\n\n"
               "[wave]\nfile = "
            << wav << "\n";
    }
    std::remove(wav.c_str());
    {
        ScopedEnv env;
        env.set("ALSOFT_CONF", conf).set("ALSOFT_DRIVERS", std::nullopt);
        EXPECT_EXIT(wave_session(), ::testing::ExitedWithCode(0), "");
    }

    const test::WaveFile w = test::read_wave(wav);
    ASSERT_EQ(w.error, "");
    ASSERT_EQ(w.rate, 44100);
    ASSERT_EQ(w.channels, 2);
    const std::vector<Passage> ps = passages(w.mono, static_cast<size_t>(0.05 * w.rate));
    ASSERT_EQ(ps.size(), 5u) << "five passages with silence between them";
    const auto seconds = [&](const Passage& p) { return double(p.end - p.begin) / w.rate; };

    // 1 and 2: "clink" at 1.4 times the rate rings at 2300 × 1.4 Hz and ends 1.4 times sooner.
    for (int k : {0, 1}) {
        EXPECT_NEAR(strongest_frequency(w.mono, ps[k], w.rate), 2300 * CLINK_PITCH, 40)
            << "passage " << k + 1;
        EXPECT_NEAR(seconds(ps[k]), 0.12 / CLINK_PITCH, 0.01) << "passage " << k + 1;
    }
    // -8 dB below the same sound at 0 dB.
    EXPECT_NEAR(10 * std::log10(energy(w.mono, ps[1]) / energy(w.mono, ps[0])), -8, 0.3);

    // 3: the fanfare at 1.3 times the rate lasts 0.9 / 1.3 s.
    EXPECT_NEAR(seconds(ps[2]), 0.9 / PRESTIGE_PITCH, 0.01);

    // 4: the sixth sound after the fanfare is the seventh in a row and takes the fanfare's
    // voice, so the passage ends with that last click (0.3 s in), not 0.9 s in.
    EXPECT_NEAR(seconds(ps[3]), 0.3 + 0.12 / CLINK_PITCH, 0.06);
    // 5: five sounds leave the fanfare its voice; it plays to the end.
    EXPECT_NEAR(seconds(ps[4]), 0.9, 0.01);
}

}  // namespace
}  // namespace brassvale
