/*
 * Runs the same checks on every clip listed by SynthClips::All: level, clean edges, repeatable
 * data and shared storage. Two further tests cover loading by name through Resources and the
 * rhythm of the music loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/sounds/SynthClips.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Resources.h"

namespace {
// The index wraps, so i = size - 1 measures the jump from the last sample to the first. The clip
// must not be empty.
float Step(const std::vector<float>& s, size_t i) {
    return std::fabs(s[(i + 1) % s.size()] - s[i]);
}
}  // namespace

class SynthClipTest : public ::testing::TestWithParam<SynthClipInfo> {};

TEST_P(SynthClipTest, HasItsLengthIsAudibleAndNeverClips) {
    const SynthClipInfo info = GetParam();
    auto clip = SynthClips::Make(info.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), info.name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), info.seconds, 1.0f / clip->frequency());
    const auto& s = clip->data();
    double energy = 0.0;
    float peak = 0.0f;
    for (float v : s) {
        // Checked before the peak, because std::max(peak, NaN) returns peak and would hide a bad
        // sample.
        ASSERT_TRUE(std::isfinite(v));
        energy += static_cast<double>(v) * v;
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);
    // The RMS floor rejects a lone spike: one sample of 0.5 among 48000 zeros passes the peak test
    // but has an RMS of about 0.002.
    EXPECT_GT(std::sqrt(energy / s.size()), 0.01);
}

TEST_P(SynthClipTest, EdgesDoNotClick) {
    const SynthClipInfo info = GetParam();
    auto clip = SynthClips::Make(info.name);
    ASSERT_NE(clip, nullptr);
    const auto& s = clip->data();
    // A one-shot starts from and ends in silence, so its ends must be near zero; a loop only has
    // to join up with itself.
    if (!info.loop) {
        EXPECT_LT(std::fabs(s.front()), 0.02f);
        EXPECT_LT(std::fabs(s.back()), 0.02f);
        return;
    }
    // The step from the last sample back to the first is no bigger than the steps around it.
    const size_t n = s.size(), window = 256;
    float local = 0.0f;
    // Starting at k = 1 leaves out the seam itself: the first pass takes Step(n - 2) and Step(0).
    // The clip needs more than 256 samples or the index underflows.
    for (size_t k = 1; k <= window; ++k) local = std::max({local, Step(s, n - 1 - k), Step(s, k - 1)});
    EXPECT_LE(Step(s, n - 1), 2.0f * local + 1e-4f) << "jump at the loop point";
}

TEST_P(SynthClipTest, IsTheSameEveryTimeAndKeptOnce) {
    auto a = SynthClips::Make(GetParam().name), b = SynthClips::Make(GetParam().name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->data(), b->data());
    // One rendering in memory however many engines load the clip.
    EXPECT_EQ(a->data().data(), b->data().data());
}

TEST_P(SynthClipTest, LazyClipKnowsItsLengthBeforeRenderingAndMatchesTheEagerOne) {
    auto lazy = SynthClips::MakeLazy(GetParam().name), eager = SynthClips::Make(GetParam().name);
    ASSERT_NE(lazy, nullptr);
    ASSERT_NE(eager, nullptr);
    // Length is compared before data() is called on the lazy clip; the equal addresses below show
    // that both share one rendering.
    EXPECT_EQ(lazy->samples(), eager->samples());
    EXPECT_FLOAT_EQ(lazy->length(), eager->length());
    EXPECT_EQ(lazy->data().data(), eager->data().data());
}

// Clip names become test name suffixes, so they must be unique and valid in a gtest name.
INSTANTIATE_TEST_SUITE_P(All, SynthClipTest, ::testing::ValuesIn(SynthClips::All()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SynthClipsTest, RegistersEveryClipTheGameLoadsByName) {
    // Cleared first so that registrations left by another test cannot satisfy the loads.
    Resources::Clear();
    RegisterSynthClips();
    for (const char* name : {"Button", "buttonSound", "RollLoop", "StationBell", "RideStart", "Cheer",
                             "Crash", "Whoosh", "Coins", "MusicLoop", "MenuMusic"}) {
        auto clip = Resources::Load<AudioClip>(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->samples(), 0) << name;
    }
    EXPECT_EQ(SynthClips::Make("NoSuchSound"), nullptr);
    Resources::Clear();
}

TEST(SynthClipsTest, MusicHasABeat) {
    // The loudness of each eighth note rises and falls rather than droning.
    auto clip = SynthClips::Make("MusicLoop");
    ASSERT_NE(clip, nullptr);
    const auto& s = clip->data();
    const size_t eighth = static_cast<size_t>(clip->frequency() * 0.25f);
    std::vector<float> early, late;  // energy in the first and last 50 ms of each eighth
    // A partial eighth at the end is dropped, which keeps both windows inside the data.
    for (size_t at = 0; at + eighth <= s.size(); at += eighth) {
        float e0 = 0, e1 = 0;
        for (size_t i = 0; i < 2400; ++i) {
            e0 += s[at + i] * s[at + i];
            e1 += s[at + eighth - 1 - i] * s[at + eighth - 1 - i];
        }
        early.push_back(e0);
        late.push_back(e1);
    }
    int louderAtOnset = 0;
    for (size_t i = 0; i < early.size(); ++i) louderAtOnset += early[i] > late[i] ? 1 : 0;
    // Some eighths may miss an onset: of 16, at least 13 must be louder at the start.
    EXPECT_GT(louderAtOnset, static_cast<int>(early.size() * 3 / 4));
}
