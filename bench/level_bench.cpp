// Headless speed of whole levels: game seconds simulated per wall second, played by the autoplay driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameStartup.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "scenes/SceneRegistry.h"

namespace {
void BM_FullLevelRun(benchmark::State& state) {
    double gameSeconds = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlayerPrefs::UseMemoryOnly();
        Log::SetConsoleLevel(LogLevel::Error);
        InstallGameStartup();
        auto platform = std::make_unique<Platform>(PlatformOptions{true});
        if (platform->renderer()) platform->renderer()->SetSceneWalk(false);  // as the headless app runs
        RegisterGameScenes();
        AutoplayOptions o;
        o.theme = 1;
        o.levels = {static_cast<int>(state.range(0))};
        std::ostringstream out;
        o.out = &out;
        AutoplayDriver driver(o);
        state.ResumeTiming();
        while (!driver.done()) {
            platform->engine().Frame(1.0f / 60.0f);
            driver.Frame();
            ++frames;
        }
        state.PauseTiming();
        for (auto& r : driver.results()) gameSeconds += r.gameSeconds;
        platform.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
// Five repetitions of two runs each: on a shared machine single timings swing, so the median and the best
// of the five are what to compare (game_s_per_s_max is the fastest repetition).
BENCHMARK(BM_FullLevelRun)
    ->Arg(2)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->DisplayAggregatesOnly(true);
}  // namespace
