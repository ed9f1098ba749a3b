#include "sfx/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brassvale {
namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

// Samples peak at 32000 rather than 32767, leaving a little headroom when voices mix.
constexpr double FULL_SCALE = 32000.0;

// Seconds of sample i. The waves below take the sample index, so that step changes are
// decided in whole samples and land exactly where they should.
double seconds(int i) {
    return i / static_cast<double>(RATE);
}

// A bright anvil ring: three inharmonic partials with a fast decay.
double clink(int i) {
    const double t = seconds(i);
    return (0.6 * std::sin(TAU * 2300 * t) + 0.3 * std::sin(TAU * 3470 * t) +
            0.2 * std::sin(TAU * 5200 * t)) *
           std::exp(-28 * t);
}

// A critical strike: a tone and its fifth sweeping upward as the frequency grows with time.
double crit(int i) {
    const double t = seconds(i);
    const double f = 880 + 1200 * t;
    return (0.5 * std::sin(TAU * f * t) + 0.3 * std::sin(TAU * 1.5 * f * t)) * std::exp(-9 * t);
}

// A purchase: two notes a fifth apart, switched at 0.1 s (sample 2205) without phase matching.
double buy(int i) {
    const double t = seconds(i);
    const double f = 10 * i < RATE ? 520 : 780;
    return 0.5 * std::sin(TAU * f * t) * std::exp(-12 * t);
}

// A coin: a high tone and its fifth, fading over a fifth of a second.
double coin(int i) {
    const double t = seconds(i);
    return (0.4 * std::sin(TAU * 1760 * t) + 0.3 * std::sin(TAU * 2640 * t)) * std::exp(-18 * t);
}

// A refusal: a low dull thud.
double nope(int i) {
    const double t = seconds(i);
    return 0.5 * std::sin(TAU * 180 * t) * std::exp(-14 * t);
}

// Fanfare: steps of a sixth of a second, each 1.26 times the last, from 440 Hz. The fifth
// step (from sample 18375) keeps the fourth step's frequency to the end.
double prestige(int i) {
    const double t = seconds(i);
    // 440 × 1.26^step, worked out once rather than for every sample.
    static const std::array<double, 5> STEP_HZ = [] {
        std::array<double, 5> hz{};
        for (int k = 0; k < 5; ++k)
            hz[static_cast<size_t>(k)] = 440 * std::pow(1.26, k);
        return hz;
    }();
    const int step = 6 * i / RATE;  // 6 × t truncated, computed exactly
    const double f = STEP_HZ[static_cast<size_t>(std::min(step, 4))];
    return (0.4 * std::sin(TAU * f * t) + 0.2 * std::sin(TAU * 2 * f * t)) * std::exp(-3 * t);
}

struct SoundDef {
    std::string_view name;
    double length;  // seconds
    double (*wave)(int i);
};

constexpr auto SOUNDS = std::to_array<SoundDef>({
    {"clink", 0.12, clink},
    {"crit", 0.35, crit},
    {"buy", 0.22, buy},
    {"coin", 0.18, coin},
    {"nope", 0.15, nope},
    {"prestige", 0.9, prestige},
});

constexpr int sample_count(const SoundDef& def) {
    return static_cast<int>(def.length * RATE);
}

static_assert(SOUNDS.size() == SOUND_NAMES.size(), "every sound name has its sound");

constexpr bool names_match() {
    for (size_t k = 0; k < SOUNDS.size(); ++k)
        if (SOUNDS[k].name != SOUND_NAMES[k]) return false;
    return true;
}
static_assert(names_match(), "the sound table and SOUND_NAMES list the same sounds in order");

constexpr int total_samples() {
    int n = 0;
    for (const SoundDef& def : SOUNDS)
        n += sample_count(def);
    return n;
}
static_assert(total_samples() == 42335, "lengths truncate to 2646+7717+4851+3969+3307+19845");

}  // namespace

int sound_index(std::string_view name) {
    for (size_t k = 0; k < SOUND_NAMES.size(); ++k)
        if (SOUND_NAMES[k] == name) return static_cast<int>(k);
    return -1;
}

std::vector<int16_t> synthesize(std::string_view name) {
    const int k = sound_index(name);
    if (k < 0) return {};
    const SoundDef& def = SOUNDS[static_cast<size_t>(k)];
    std::vector<int16_t> samples(static_cast<size_t>(sample_count(def)));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double x = std::clamp(def.wave(static_cast<int>(i)), -1.0, 1.0);
        samples[i] = static_cast<int16_t>(x * FULL_SCALE);  // truncates toward zero
    }
    return samples;
}

}  // namespace brassvale
