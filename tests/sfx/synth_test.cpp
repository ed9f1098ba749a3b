#include "sfx/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace brassvale {
namespace {

TEST(Synth, EachSoundHasItsLengthTruncatedToWholeSamples) {
    struct Case {
        std::string_view name;
        size_t samples;
    };
    // Seconds × 22050, truncated: 0.35 s and 0.15 s end half a sample short.
    const Case cases[] = {{"clink", 2646}, {"crit", 7717}, {"buy", 4851},
                          {"coin", 3969},  {"nope", 3307}, {"prestige", 19845}};
    size_t total = 0;
    for (const Case& c : cases) {
        const size_t n = synthesize(c.name).size();
        EXPECT_EQ(n, c.samples) << c.name;
        total += n;
    }
    EXPECT_EQ(total, 42335u);
}

TEST(Synth, UnknownNamesGiveNoSamples) {
    for (std::string_view name : {"bell", "", "Clink", "clink ", "prestig"})
        EXPECT_TRUE(synthesize(name).empty()) << '"' << name << '"';
}

TEST(Synth, SamplesStayWithinTheirHeadroom) {
    for (std::string_view name : SOUND_NAMES) {
        const auto samples = synthesize(name);
        ASSERT_FALSE(samples.empty()) << name;
        const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
        EXPECT_GE(*low, -32000) << name;
        EXPECT_LE(*high, 32000) << name;
        EXPECT_EQ(samples[0], 0) << name << " starts at the zero of its sines";
    }
}

// Expected values worked out independently from the formulas at 50 significant digits, then
// truncated toward zero; none lies within 0.04 of a whole number, so double precision agrees.
struct Spot {
    std::string_view name;
    size_t index;
    int16_t value;
};

class SynthSpot : public ::testing::TestWithParam<Spot> {};

TEST_P(SynthSpot, MatchesTheFormula) {
    const Spot& s = GetParam();
    const auto samples = synthesize(s.name);
    ASSERT_LT(s.index, samples.size());
    EXPECT_EQ(samples[s.index], s.value) << s.name << " sample " << s.index;
}

INSTANTIATE_TEST_SUITE_P(Formulas, SynthSpot,
                         ::testing::Values(Spot{"clink", 1, 26062}, Spot{"clink", 37, -28413},
                                           Spot{"clink", 1000, 5416}, Spot{"clink", 2645, -295},
                                           Spot{"crit", 500, -11787}, Spot{"crit", 7716, -92},
                                           Spot{"buy", 4850, -451}, Spot{"coin", 300, -7047},
                                           Spot{"coin", 3968, -311}, Spot{"nope", 1000, 7251},
                                           Spot{"nope", 3306, -150}, Spot{"prestige", 19844, 586}),
                         [](const auto& info) {
                             return std::string(info.param.name) + "_" +
                                    std::to_string(info.param.index);
                         });

// Each side of a frequency change, with the value the other frequency would have given, so a
// change one sample early or late shows.
struct Switch {
    std::string_view name;
    size_t index;
    int16_t value;  // with the frequency due at this sample
    int16_t other;  // with the frequency of the neighbouring step
};

class SynthSwitch : public ::testing::TestWithParam<Switch> {};

TEST_P(SynthSwitch, ChangesFrequencyAtTheRightSample) {
    const Switch& s = GetParam();
    const auto samples = synthesize(s.name);
    ASSERT_LT(s.index, samples.size());
    EXPECT_EQ(samples[s.index], s.value) << s.name << " sample " << s.index;
    EXPECT_NE(samples[s.index], s.other);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SynthSwitch,
    ::testing::Values(
        // "buy": 520 Hz up to sample 2204, 780 Hz from 2205 (where both sines are at zero).
        Switch{"buy", 2204, -711, -1062}, Switch{"buy", 2206, 1061, 711},
        // "prestige": 440, 554.4, 698.544, 880.16544, 1109.0084544 Hz, changing every 3675.
        Switch{"prestige", 3674, 4381, 1613}, Switch{"prestige", 3675, 871, 3361},
        Switch{"prestige", 7349, -5375, -6049}, Switch{"prestige", 7350, -6064, -5862},
        Switch{"prestige", 11024, 3024, 1490}, Switch{"prestige", 11025, 2649, 2439},
        Switch{"prestige", 14699, -1586, 1277}, Switch{"prestige", 14700, 689, -1995},
        // From 18375 the sixth step would begin; the fifth step's frequency holds instead.
        Switch{"prestige", 18374, 1260, 133}, Switch{"prestige", 18375, 1362, 8},
        Switch{"prestige", 19844, 586, -14}),
    [](const auto& info) {
        return std::string(info.param.name) + "_" + std::to_string(info.param.index);
    });

}  // namespace
}  // namespace brassvale
