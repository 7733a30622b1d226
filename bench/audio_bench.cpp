// Audio costs: one device buffer of the mixer under a busy scene, and making the game's clips at start-up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "content/sounds/SynthClips.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Resources.h"

namespace {

// 32 voices, mono and stereo, at assorted pitches (so every voice interpolates), for one 512-frame buffer.
void BM_Mix32Voices512Frames(benchmark::State& state) {
    AudioMixer mixer(48000);
    std::vector<float> mono(48000), stereo(96000);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.1f * std::sin(0.05f * i);
    for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = 0.1f * std::sin(0.03f * i);
    auto a = AudioClip::Create("a", mono, 1, 48000);
    auto b = AudioClip::Create("b", stereo, 2, 44100);
    for (int v = 0; v < 32; ++v) {
        VoiceParams p;
        p.loop = true;
        p.pitch = 0.6f + 0.05f * v;
        p.gainLeft = 0.5f;
        p.gainRight = 0.4f;
        mixer.Start(v % 2 ? a : b, p, 0.0, 128);
    }
    std::vector<float> out(512 * 2);
    mixer.Mix(out.data(), 512);  // past the start ramps
    for (auto _ : state) {
        mixer.Mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_Mix32Voices512Frames);

void BM_SynthesizeAllClips(benchmark::State& state) {
    for (auto _ : state)
        for (const SynthClipInfo& info : SynthClips::All())
            benchmark::DoNotOptimize(SynthClips::Make(info.name));
    state.SetLabel("every clip RegisterSynthClips makes");
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesizeClip(benchmark::State& state) {
    const SynthClipInfo& info = SynthClips::All()[static_cast<size_t>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(SynthClips::Make(info.name));
    state.SetLabel(info.name);
}
BENCHMARK(BM_SynthesizeClip)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// What start-up waits for: every clip, made in parallel, registered by name.
void BM_RegisterSynthClips(benchmark::State& state) {
    for (auto _ : state) {
        Resources::Clear();
        RegisterSynthClips();
    }
    Resources::Clear();
}
BENCHMARK(BM_RegisterSynthClips)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
