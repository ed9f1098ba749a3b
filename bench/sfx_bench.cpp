// Start-up synthesis and the per-tap cost of play.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "sfx/sfx.h"
#include "sfx/synth.h"

namespace {

using brassvale::Sfx;

// Takes the samples and the plays without a device, so what is timed is the player itself.
class NoVoices final : public brassvale::Voices {
  public:
    void load(int, std::span<const int16_t> samples) override {
        benchmark::DoNotOptimize(samples.data());
    }
    void play(int voice, int sound, float gain, float pitch) override {
        benchmark::DoNotOptimize(voice + sound + gain + pitch);
    }
    void stop() override {}
};

// Synthesis of all six sounds (42335 samples), as at every start of the game.
void BM_sfx_start(benchmark::State& state) {
    const nlohmann::json settings = nlohmann::json::object();
    for (auto _ : state) {
        Sfx sfx(settings, std::make_unique<NoVoices>());
        sfx.start();
        benchmark::DoNotOptimize(sfx.samples("clink").data());
    }
    state.SetItemsProcessed(state.iterations() * 42335);
}
BENCHMARK(BM_sfx_start)->Unit(benchmark::kMicrosecond);

// One tap's sound: the setting check, the name lookup and the voice turn.
void BM_sfx_play(benchmark::State& state) {
    const nlohmann::json settings = {{"sound", true}, {"vibrate", true}, {"keep_awake", false}};
    Sfx sfx(settings, std::make_unique<NoVoices>());
    sfx.start();
    for (auto _ : state) {
        sfx.play("clink", -4, 1.1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_sfx_play);

// The same through OpenAL on its silent null device: the OpenAL calls of a restart included.
// OpenAL reads its driver choice once per process, so this only uses the null device when
// nothing opened OpenAL earlier; the sound is played far below hearing either way.
void BM_sfx_play_openal(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    const nlohmann::json settings = nlohmann::json::object();
    Sfx sfx(settings);
    sfx.start();
    if (!sfx.audible()) {
        state.SkipWithError("no OpenAL device");
        return;
    }
    for (auto _ : state)
        sfx.play("clink", -200, 1.1);
}
BENCHMARK(BM_sfx_play_openal);

}  // namespace
