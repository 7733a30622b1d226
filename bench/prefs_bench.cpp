#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/prefs/PlayerPrefs.h"

namespace {

// A store file in a fresh temporary directory, removed at the end of the benchmark.
class BenchStore {
public:
    BenchStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "coaster-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
        PlayerPrefs::Open(dir_ / "prefs.sqlite");
        // Roughly the game's key count, so lookups see a realistic table.
        for (int i = 0; i < 60; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i);
        PlayerPrefs::SetInt("totalMoney", 1234);
    }
    ~BenchStore() {
        PlayerPrefs::UseMemoryOnly();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

private:
    std::filesystem::path dir_;
};

void BM_GetIntFromCache(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("totalMoney"));
}
BENCHMARK(BM_GetIntFromCache);

void BM_GetStringFromCache(benchmark::State& state) {
    BenchStore store;
    PlayerPrefs::SetString("coaster1", "unlock");
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetString("coaster1"));
}
BENCHMARK(BM_GetStringFromCache);

// A changed value: one committed, synced transaction per call.
void BM_SetIntOnFile(benchmark::State& state) {
    BenchStore store;
    int value = 0;
    for (auto _ : state) PlayerPrefs::SetInt("totalMoney", ++value);
}
BENCHMARK(BM_SetIntOnFile)->Unit(benchmark::kMicrosecond);

// The same value again, as screens do every frame: no disk work.
void BM_SetIntUnchangedOnFile(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) PlayerPrefs::SetInt("totalMoney", 1234);
}
BENCHMARK(BM_SetIntUnchangedOnFile);

}  // namespace
