/*
 * Renders the game's sound effects and music from code and registers them as audio clips. A table
 * of recipes ties each name and length to a function that fills its own Buffer and returns the
 * finished samples, so several can run at once. Rendered keeps those samples by name for the life
 * of the process; Make wraps them in a clip straight away, while MakeLazy gives the clip its
 * length and a callback to render later. RegisterSynthClips chooses between the two and spreads
 * immediate rendering over a few threads.
 */
#include "content/sounds/SynthClips.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content/sounds/Synth.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

using namespace Synth;

namespace {

constexpr float kPeak = 0.9f;  // headroom below full scale

// Short bright tick for UI buttons.
std::vector<float> Button(float seconds) {
    Buffer b(seconds, false);
    Noise noise(11);
    Strike(b, 0.0f, 2200.0f, seconds, {{1.0f, 1.0f, 0.008f}, {2.1f, 0.3f, 0.004f}}, 1.0f, 0.0005f);
    float env = 0.5f;
    // A noise click on top of the tone: 0.5 shrinking by 0.985 per sample passes 1e-4 after about
    // 560 samples, or 12 ms.
    for (int i = 0; i < b.size() && env > 1e-4f; ++i, env *= 0.985f) b.Add(i, env * noise.White());
    return b.Finish(kPeak);
}

// Softer two-note blip.
std::vector<float> ButtonSound(float seconds) {
    Buffer b(seconds, false);
    const std::vector<Partial> tone{{1.0f, 1.0f, 0.04f}, {2.0f, 0.2f, 0.02f}};
    Strike(b, 0.0f, 880.0f, 0.08f, tone, 1.0f);
    // Starts 20 ms before the first note ends, so the two overlap. The clip must be longer than
    // 0.06 s for this note to have any length.
    Strike(b, 0.06f, 1320.0f, seconds - 0.06f, tone, 0.9f);
    return b.Finish(0.7f);
}

// Low-passed noise whose filter runs round the loop twice, so its state at the end matches the start.
void LoopedRumble(Buffer& b, Noise& noise, float cutoffHz, float gain) {
    // Stored because both passes must hear the same noise: the filters then enter sample 0 of the
    // second pass having just heard the loop's last samples, exactly as in playback.
    std::vector<float> white(static_cast<size_t>(b.size()));
    for (float& w : white) w = noise.White();
    LowPass lp1(cutoffHz), lp2(cutoffHz);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < b.size(); ++i) {
            const float v = lp2.Process(lp1.Process(white[static_cast<size_t>(i)]));
            // The first pass only settles the filters; its output is dropped.
            if (pass == 1) b.Add(i, v * gain);
        }
}

// Wheels on rail: rumble, a hum and a pair of joint clacks per second.
std::vector<float> RollLoop(float seconds) {
    Buffer b(seconds, true);
    Noise noise(21);
    LoopedRumble(b, noise, 160.0f, 6.0f);
    // For 2 s this is 110 cycles, so 55 Hz exactly; a 1.5 s loop would round 82.5 to 83 cycles and
    // hum at 55.3 Hz. The octave above then fits whole cycles too.
    const float hum = std::round(55.0f * seconds) / seconds;  // whole cycles per loop
    for (int i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b.Add(i, 0.12f * Sine(hum * t) + 0.06f * Sine(2.0 * hum * t));
    }
    const std::vector<Partial> clack{{1.0f, 1.0f, 0.03f}, {2.7f, 0.4f, 0.01f}};
    // The small margin stops rounding from adding a clack at the very end, on top of the one at 0.
    // A length in whole seconds keeps the pairs evenly spaced across the join.
    for (float t = 0.0f; t < seconds - 1e-3f; t += 1.0f) {
        Strike(b, t, 95.0f, 0.12f, clack, 0.5f);
        Strike(b, t + 0.11f, 95.0f, 0.12f, clack, 0.4f);
    }
    return b.Finish(0.6f);
}

// Faster rolling: brighter band of noise with a flutter, for the high-speed layer.
std::vector<float> RollLoopFast(float seconds) {
    Buffer b(seconds, true);
    Noise noise(22);
    std::vector<float> white(static_cast<size_t>(b.size()));
    for (float& w : white) w = noise.White();
    BandPass bp(1.5f);
    // 1.5 s holds 9 whole flutter cycles, so the level, which swings between 0.6 and 1.0, also
    // meets itself at the join.
    const float flutter = std::round(6.0f * seconds) / seconds;
    // Two passes over stored noise for the same reason as in LoopedRumble.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const float v = bp.Process(white[static_cast<size_t>(i)], 700.0f);
            if (pass == 1) b.Add(i, v * (0.8f + 0.2f * Sine(flutter * t)));
        }
    // Goes on drawing from the same Noise, so the rumble depends on how many values were taken
    // above.
    LoopedRumble(b, noise, 300.0f, 3.0f);
    return b.Finish(0.6f);
}

// Ratios are not whole multiples, which gives the metallic ring. The first partial lies an octave
// under the struck pitch, 330 Hz for a 660 Hz stroke, and rings longest.
const std::vector<Partial> kBell{{0.5f, 0.6f, 1.2f},   {1.0f, 1.0f, 0.9f},  {1.19f, 0.5f, 0.7f},
                                 {1.56f, 0.4f, 0.5f},  {2.0f, 0.35f, 0.4f}, {2.66f, 0.2f, 0.3f},
                                 {3.01f, 0.15f, 0.25f}};

std::vector<float> StationBell(float seconds) {
    Buffer b(seconds, false);
    Strike(b, 0.0f, 660.0f, seconds, kBell, 1.0f);
    // The second stroke falls while the first still sounds, and is shortened to end with the clip.
    Strike(b, 0.45f, 660.0f, seconds - 0.45f, kBell, 0.9f);
    return b.Finish(kPeak);
}

// Rising four-note chime when the ride starts.
std::vector<float> RideStart(float seconds) {
    Buffer b(seconds, false);
    const std::vector<Partial> chime{{1.0f, 1.0f, 0.5f}, {2.0f, 0.3f, 0.25f}, {3.0f, 0.1f, 0.15f}};
    const float notes[] = {84, 88, 91, 96};
    // The notes climb a C major chord, from about 1047 Hz to 2093 Hz. Each starts 0.15 s after the
    // last and rings to the end of the clip, so they pile up into the chord.
    for (int i = 0; i < 4; ++i) Strike(b, 0.15f * i, MidiToHz(notes[i]), seconds - 0.15f * i, chime, 0.8f);
    return b.Finish(kPeak);
}

// A crowd: bands of noise with slow random swells, plus a few rising "whoo" voices.
std::vector<float> Cheer(float seconds) {
    Buffer b(seconds, false);
    Noise noise(31);
    const float bands[] = {450.0f, 800.0f, 1300.0f, 2100.0f};
    for (float centre : bands) {
        BandPass bp(2.5f);
        float swell = 0.5f, swellTarget = 0.5f;
        for (int i = 0; i < b.size(); ++i) {
            // A new target every 50 ms; the level closes on it with a time constant of 2000
            // samples, about 42 ms, so the swell glides instead of stepping.
            if (i % 2400 == 0) swellTarget = noise.Uniform(0.2f, 1.0f);
            swell += (swellTarget - swell) * 0.0005f;
            b.Add(i, bp.Process(noise.White(), centre) * swell);
        }
    }
    for (int v = 0; v < 6; ++v) {
        // The latest voice ends by 0.8 + 1.2 = 2.0 s, inside the 3 s clip.
        const float start = noise.Uniform(0.1f, 0.8f), len = noise.Uniform(0.6f, 1.2f);
        const float f0 = noise.Uniform(260.0f, 420.0f), f1 = f0 * noise.Uniform(1.3f, 1.7f);
        const int n = static_cast<int>(len * kRate), at = static_cast<int>(start * kRate);
        double phase = 0.0;
        for (int i = 0; i < n; ++i) {
            const float u = static_cast<float>(i) / n;
            // The square root makes the pitch rise quickly at first and then level off; a quarter
            // of the way in, it has covered half the distance. The last term is a vibrato of 6 Hz
            // either way.
            const float hz = f0 + (f1 - f0) * std::sqrt(u) + 6.0f * Sine(5.5 * i / kRate);
            // Phase is summed sample by sample because the pitch keeps changing; multiplying the
            // current pitch by the time would bend it wrongly.
            phase += hz / kRate;
            const float env = std::sin(3.14159265f * u);
            b.Add(at + i, 0.08f * env * env * (Sine(phase) + 0.3f * Sine(2.0 * phase)));
        }
    }
    // Swell in and die away.
    for (int i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Rises over the first 0.3 s and falls over the last second.
        const float in = std::min(1.0f, t / 0.3f), out = std::min(1.0f, (seconds - t) / 1.0f);
        b[i] *= in * out;
    }
    return b.Finish(0.8f);
}

std::vector<float> Crash(float seconds) {
    Buffer b(seconds, false);
    Noise noise(41);
    // Thump: a falling low sine.
    double phase = 0.0;
    for (int i = 0; i < kRate * 0.4f; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Starts at 80 Hz and sinks towards 35; after 80 ms it is at about 52 Hz.
        phase += (35.0f + 45.0f * std::exp(-t / 0.08f)) / kRate;
        b.Add(i, 1.0f * std::exp(-t / 0.12f) * Sine(phase));
    }
    // Smash: low-passed noise burst.
    LowPass lp(2500.0f);
    float env = 0.8f;
    // The burst drops below 1 % of its starting level within a second.
    for (int i = 0; i < b.size(); ++i, env *= 0.99990f) b.Add(i, env * lp.Process(noise.White()));
    // Metal clang.
    Strike(b, 0.01f, 320.0f, seconds - 0.01f,
           {{1.0f, 0.5f, 0.4f}, {1.62f, 0.4f, 0.35f}, {2.47f, 0.3f, 0.3f}, {3.53f, 0.2f, 0.2f}}, 0.5f);
    // Debris ticks.
    for (int k = 0; k < 12; ++k) {
        // The last tick starts 0.3 s before the end and lasts 600 samples, 12.5 ms, so it fits.
        // The range is the right way round only for clips longer than 0.4 s.
        const int at = static_cast<int>(noise.Uniform(0.1f, seconds - 0.3f) * kRate);
        float e = noise.Uniform(0.1f, 0.3f);
        for (int i = 0; i < 600; ++i, e *= 0.992f) b.Add(at + i, e * noise.White());
    }
    return b.Finish(kPeak);
}

// Air rushing past: noise through a band that sweeps up and back down.
std::vector<float> Whoosh(float seconds) {
    Buffer b(seconds, false);
    Noise noise(51);
    BandPass bp(1.2f);
    for (int i = 0; i < b.size(); ++i) {
        const float u = static_cast<float>(i) / b.size();
        const float env = std::sin(3.14159265f * u);
        // The power shifts the sweep forward: the cutoff peaks at 2500 Hz about 37 % of the way
        // through, while the loudness peaks at the middle.
        const float cutoff = 300.0f + 2200.0f * std::sin(3.14159265f * std::pow(u, 0.7f));
        b.Add(i, env * env * bp.Process(noise.White(), cutoff));
    }
    return b.Finish(0.8f);
}

std::vector<float> Coins(float seconds) {
    Buffer b(seconds, false);
    Noise noise(61);
    for (int k = 0; k < 6; ++k) {
        // The first coin sounds at once, so the clip answers without delay; the others scatter
        // over the next 0.45 s.
        const float at = k == 0 ? 0.0f : noise.Uniform(0.03f, 0.45f);
        const float hz = noise.Uniform(2300.0f, 3100.0f);
        Strike(b, at, hz, seconds - at, {{1.0f, 1.0f, 0.12f}, {1.5f, 0.5f, 0.08f}, {2.76f, 0.25f, 0.05f}},
               0.6f);
    }
    return b.Finish(0.8f);
}

// ---- Music -------------------------------------------------------------------------------------

struct Song {
    float bpm;
    // RenderSong indexes chordRoots and minor by bar without checking, so both need at least this
    // many entries.
    int bars;
    std::vector<int> chordRoots;  // MIDI note per bar
    std::vector<bool> minor;      // per bar
    // Eight steps fill a bar, so four bars take 32. Steps beyond the last bar would wrap round
    // onto the start of the loop.
    std::vector<int> melody;      // MIDI per eighth note, -1 rest
    bool drive;                   // full drum kit and driving bass; otherwise soft pulse
};

void Kick(Buffer& b, int64_t at, float gain) {
    double phase = 0.0;
    for (int i = 0; i < kRate / 5; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch drops from 140 Hz towards 50 within a few hundredths of a second, which gives
        // the drum its punch.
        phase += (50.0f + 90.0f * std::exp(-t / 0.03f)) / kRate;
        float a = gain * std::exp(-t / 0.07f);
        // A 1 ms ramp, so the drum doesn't start with a click.
        if (i < 48) a *= i / 48.0f;
        b.Add(at + i, a * Sine(phase));
    }
}

// Used for both the snare and the hi-hat. The tone is a pitch in Hz mixed in at half level, with 0
// for none; decay is the time in seconds to fall to 1/e.
void NoiseHit(Buffer& b, Noise& noise, int64_t at, float gain, float decay, float tone, bool bright) {
    float prev = 0.0f;
    const float k = std::exp(-1.0f / (decay * kRate));
    float env = gain;
    // Six decay times bring the envelope down to about 0.25 %; the 240-sample fade below takes it
    // to nothing.
    const int n = static_cast<int>(decay * 6.0f * kRate);
    for (int i = 0; i < n; ++i, env *= k) {
        const float w = noise.White();
        const float v = bright ? (w - prev) : w;  // a first difference tilts the noise towards the top
        prev = w;
        float a = env;
        if (i < 24) a *= i / 24.0f;
        if (i > n - 240) a *= (n - i) / 240.0f;
        b.Add(at + i, a * v + (tone > 0.0f ? a * 0.5f * Sine(tone * i / kRate) : 0.0f));
    }
}

std::vector<float> RenderSong(const Song& song, uint32_t seed) {
    const float beat = 60.0f / song.bpm;
    // The length follows from tempo and bars, at four beats to the bar: 120 bpm and 4 bars give
    // 0.5 * 4 * 4 = 8 s. It must equal the recipe's length, from which MakeLazy states the frame
    // count before rendering.
    const float seconds = beat * 4.0f * song.bars;
    // A loop, so notes and drums still ringing at the end carry on at the start.
    Buffer b(seconds, true);
    Noise noise(seed);
    const std::vector<Partial> pluck{{1.0f, 1.0f, 0.35f}, {2.0f, 0.45f, 0.2f}, {3.0f, 0.2f, 0.1f}};
    const std::vector<Partial> bass{{1.0f, 1.0f, 0.5f}, {2.0f, 0.35f, 0.25f}, {3.0f, 0.12f, 0.15f}};
    const std::vector<Partial> pad{{1.0f, 1.0f, 3.0f}, {2.0f, 0.2f, 2.0f}};
    for (int bar = 0; bar < song.bars; ++bar) {
        const float t0 = bar * 4.0f * beat;
        const int root = song.chordRoots[static_cast<size_t>(bar)];
        // A minor third is 3 semitones, a major one 4. Root 48 with a major third gives the pad
        // 60, 64 and 67, an octave up.
        const int third = root + (song.minor[static_cast<size_t>(bar)] ? 3 : 4);
        // Pad: the triad, held for the bar.
        for (int note : {root + 12, third + 12, root + 19})
            Strike(b, t0, MidiToHz(static_cast<float>(note)), 4.0f * beat, pad, song.drive ? 0.07f : 0.12f,
                   0.08f);
        // Bass.
        const int pattern[] = {0, 12, 7, 12};
        for (int q = 0; q < 4; ++q) {
            // Soft songs keep only beats 0 and 2, the root and the fifth, and hold them twice as
            // long.
            if (!song.drive && q % 2 == 1) continue;
            Strike(b, t0 + q * beat, MidiToHz(static_cast<float>(root - 12 + pattern[q])),
                   (song.drive ? 1.0f : 2.0f) * beat * 0.95f, bass, 0.35f, 0.005f);
        }
        // Drums.
        for (int e = 0; e < 8; ++e) {
            // Each hit is placed from the bar's start rather than from the previous hit, so
            // rounding can't build up.
            const int64_t at = std::llround((t0 + e * beat * 0.5f) * kRate);
            if (e % 4 == 0) Kick(b, at, song.drive ? 0.6f : 0.35f);
            // Kicks fall on eighths 0 and 4, the snare on 2 and 6. The hi-hat below plays on every
            // eighth, louder off the beat.
            if (song.drive && e % 4 == 2) NoiseHit(b, noise, at, 0.25f, 0.05f, 190.0f, false);
            NoiseHit(b, noise, at, e % 2 ? 0.08f : 0.04f, 0.012f, 0.0f, true);
        }
    }
    // Melody, an eighth note per step.
    for (size_t i = 0; i < song.melody.size(); ++i) {
        if (song.melody[i] < 0) continue;
        // A note lasts 0.9 of a beat while steps are half a beat apart, so neighbours overlap and
        // the line sounds joined.
        Strike(b, i * beat * 0.5f, MidiToHz(static_cast<float>(song.melody[i])), beat * 0.9f, pluck, 0.22f,
               0.004f);
    }
    return b.Finish(0.8f);
}

// Ignores the length it is given; changing bpm or bars here means changing the 8.0 s in Recipes
// too.
std::vector<float> MusicLoop(float) {
    Song s;
    s.bpm = 120.0f;
    s.bars = 4;
    s.chordRoots = {48, 45, 41, 43};  // C, Am, F, G
    s.minor = {false, true, false, false};
    s.melody = {72, 76, 79, 76, 77, 76, 74, 72,  //
                69, 72, 76, 72, 74, 72, 71, 69,  //
                65, 69, 72, 77, 76, 74, 72, 69,  //
                67, 71, 74, 79, 77, 74, 71, -1};
    s.drive = true;
    return RenderSong(s, 71);
}

// Ignores its length argument like MusicLoop: 96 bpm gives 0.625 s a beat and 10 s in all, as
// Recipes states.
std::vector<float> MenuMusic(float) {
    Song s;
    s.bpm = 96.0f;
    s.bars = 4;
    s.chordRoots = {45, 41, 48, 43};  // Am, F, C, G
    s.minor = {true, false, false, false};
    s.melody = {76, -1, 72, -1, 74, 76, 72, -1,  //
                77, -1, 76, -1, 72, -1, 69, -1,  //
                72, -1, 76, 79, 76, -1, 74, -1,  //
                71, -1, 74, -1, 79, 77, 74, -1};
    s.drive = false;
    return RenderSong(s, 81);
}

// info.seconds is passed to make and also fixes the frame count of a lazy clip, so both must
// agree.
struct Recipe {
    SynthClipInfo info;
    std::function<std::vector<float>(float)> make;
};

// Held in a static that never changes after it is built, so the pointers Find returns, and those
// kept by lazy clips, stay valid. Names are looked up exactly, case included, and must be unique.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes{
        {{"Button", 0.06f, false}, Button},
        {{"buttonSound", 0.15f, false}, ButtonSound},
        {{"RollLoop", 2.0f, true}, RollLoop},
        {{"RollLoopFast", 1.5f, true}, RollLoopFast},
        {{"StationBell", 2.5f, false}, StationBell},
        {{"RideStart", 1.6f, false}, RideStart},
        {{"Cheer", 3.0f, false}, Cheer},
        {{"Crash", 1.5f, false}, Crash},
        {{"Whoosh", 1.0f, false}, Whoosh},
        {{"Coins", 0.9f, false}, Coins},
        {{"MusicLoop", 8.0f, true}, MusicLoop},   // 4 bars at 120 bpm
        {{"MenuMusic", 10.0f, true}, MenuMusic},  // 4 bars at 96 bpm
    };
    return recipes;
}

}  // namespace

const std::vector<SynthClipInfo>& SynthClips::All() {
    static const std::vector<SynthClipInfo> all = [] {
        std::vector<SynthClipInfo> v;
        for (const Recipe& r : Recipes()) v.push_back(r.info);
        return v;
    }();
    return all;
}

namespace {

// Rendering is deterministic and the slow part of start-up, so each clip's samples are rendered once
// per process and shared by every clip made after that (a new engine in the same process).
std::shared_ptr<const std::vector<float>> Rendered(const Recipe& r) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const std::vector<float>>> rendered;
    {
        // The lock covers only the look-up, so different clips can render side by side.
        std::lock_guard<std::mutex> lock(mutex);
        auto it = rendered.find(r.info.name);
        if (it != rendered.end()) return it->second;
    }
    auto samples = std::make_shared<const std::vector<float>>(r.make(r.info.seconds));
    std::lock_guard<std::mutex> lock(mutex);
    // If two threads rendered the same name, emplace keeps the first result and both callers get
    // that one.
    return rendered.emplace(r.info.name, samples).first->second;
}

const Recipe* Find(const std::string& name) {
    for (const Recipe& r : Recipes())
        if (name == r.info.name) return &r;
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> SynthClips::Make(const std::string& name) {
    const Recipe* r = Find(name);
    return r ? AudioClip::Create(name, Rendered(*r), 1, kRate) : nullptr;
}

std::shared_ptr<AudioClip> SynthClips::MakeLazy(const std::string& name) {
    const Recipe* r = Find(name);
    if (!r) return nullptr;
    // The length a rendering has (Synth::Buffer), known before rendering it.
    const int frames = static_cast<int>(std::max(1.0f, std::round(r->info.seconds * kRate)));
    return AudioClip::CreateLazy(name, frames, 1, kRate, [r] { return Rendered(*r); });
}

// Skips names that are already registered, so a second call adds only what is absent. Lazy
// registration returns without rendering; otherwise the samples of the clips it adds exist when it
// returns.
void RegisterSynthClips(bool lazy) {
    std::vector<std::string> names;
    for (const SynthClipInfo& info : SynthClips::All()) {
        if (!Resources::Has<AudioClip>(info.name))
            names.emplace_back(info.name);
        else if (!lazy)
            Resources::Load<AudioClip>(info.name)->data();  // one left lazy by an earlier run is made now
    }
    if (lazy) {
        for (const std::string& name : names)
            Resources::Register<AudioClip>(name, SynthClips::MakeLazy(name));
        return;
    }
    // Clips are independent: a few threads, this one among them, take them in turn, so start-up waits
    // about as long as the longest clip without a thread per clip (a browser has a fixed pool of them).
    std::vector<std::shared_ptr<AudioClip>> made(names.size());
    // made and failed have a slot for each name, sized before any thread starts. A thread writes
    // only to the slots it claimed, so no lock is needed.
    std::vector<std::exception_ptr> failed(names.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to one thread; a thread stops when its index is
        // past the end.
        for (size_t i; (i = next++) < names.size();) {
            try {
                made[i] = SynthClips::Make(names[i]);
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is kept
                // and rethrown by the calling thread.
                failed[i] = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0, which counts as 1 and gives no helpers; eight cores give
    // 4 - 1 = 3. No helper is started if there are no names.
    const size_t helpers =
        std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1, names.size());
    std::vector<std::thread> threads;
    for (size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    // All threads must have finished before made and failed are read.
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < names.size(); ++i) {
        // The first failure in name order is the one reported; clips before it are registered,
        // those after it are not.
        if (failed[i]) std::rethrow_exception(failed[i]);
        Resources::Register<AudioClip>(names[i], made[i]);
    }
}
