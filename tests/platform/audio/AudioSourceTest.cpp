/*
 * Plays short generated clips through the mixer and checks the samples that come out, the play
 * position and the voices in use. Two clocks matter: Pull advances the sound, while Frames lets
 * the engine pass changed settings on to the mixer and collect finished voices. Tests therefore
 * change a property, run a frame, pull past the volume ramp and only then read the level. Clips of
 * constant value make that level a plain product of the volumes. Where autoAdvance is set, frame
 * time drives the sound instead of Pull. The clip tests at the end need no fixture, and one of
 * them runs a mixer directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/AudioTestSupport.h"

namespace {
// Output frames per second. Durations below are fractions of it: kRate / 4 is 12000 frames, or
// 0.25 s.
constexpr int kRate = 48000;
// The number of output frames a volume change takes. Pulling at least this many brings the level
// to its new value.
constexpr int kRampFrames = static_cast<int>(AudioMixer::kRampSeconds * kRate);
}  // namespace

struct PitchCase {
    float pitch;
    int clipRate;
    float expectedSeconds;  // clip time after 0.25 s of output
};

class AudioPitchTest : public AudioFixture, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioPitchTest, LoopingSourceConsumesClipAtPitchTimesRateRatio) {
    const PitchCase c = GetParam();
    // One second of clip at its own rate; a quarter second of output.
    AudioSource* s = MakeSource(Constant(0.5f, c.clipRate, c.clipRate));
    s->pitch = c.pitch;
    s->Play();
    // In 12000 output frames the clip moves on by 0.25 s times the pitch, whatever its own rate.
    // At 24000 Hz that is only 6000 clip frames, but still 0.25 s.
    Pull(kRate / 4);
    EXPECT_NEAR(s->time(), c.expectedSeconds, 1e-3f);
    EXPECT_TRUE(s->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioPitchTest,
                         ::testing::Values(
                             //        pitch clip Hz  clip seconds after 0.25 s
                             PitchCase{1.0f, 48000, 0.25f},   //
                             PitchCase{2.0f, 48000, 0.50f},   //
                             PitchCase{0.5f, 48000, 0.125f},  //
                             PitchCase{1.0f, 24000, 0.25f},   // a low-rate clip still plays in real time
                             PitchCase{3.0f, 48000, 0.75f},   //
                             PitchCase{5.0f, 48000, 0.75f}    // pitch is limited to 3
                             ));

TEST_F(AudioFixture, LoopAtPitchTwoWrapsTwiceAsOften) {
    AudioSource* s = MakeSource(Constant(0.5f, kRate / 2));  // 0.5 s loop
    s->pitch = 2.0f;
    s->Play();
    // 30000 frames are 0.625 s of output. At pitch 2 that is 1.25 s of clip, and after two loops
    // of 0.5 s the position is 0.25 s.
    Pull(kRate * 5 / 8);  // 1.25 s of clip = two and a half loops
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioFixture, NegativePitchPlaysBackwardsFromTheEnd) {
    AudioSource* s = MakeSource(Constant(0.5f, kRate), false);
    s->pitch = -1.0f;
    s->Play();
    // Played backwards from time zero, the source begins at the end of its 1 s clip, so 0.25 s of
    // output leaves it at 0.75 s.
    Pull(kRate / 4);
    EXPECT_NEAR(s->time(), 0.75f, 1e-3f);
}

TEST_F(AudioFixture, VolumeZeroIsSilent) {
    AudioSource* s = MakeSource(Sine(440, 1.0f));
    s->volume = 0.0f;
    s->Play();
    // The comparison with zero is exact: a silent source must add nothing to the mix, though it
    // goes on running.
    EXPECT_EQ(Peak(Pull(4800)), 0.0f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioFixture, VolumeScalesOutputAndIsClampedToOne) {
    AudioSource* s = MakeSource(Constant(0.4f, kRate));
    s->volume = 0.5f;
    s->Play();
    auto out = Pull(2000);
    // Output is interleaved stereo, so the second to last value is the left channel of the last
    // frame. By then the start ramp is over and the level is 0.4 × 0.5 = 0.2.
    EXPECT_NEAR(out[out.size() - 2], 0.2f, 1e-5f);
    // A volume of 7 counts as 1, so the level becomes 0.4 and not 2.8.
    s->volume = 7.0f;
    Frames(1);
    out = Pull(2000);
    EXPECT_NEAR(out[out.size() - 2], 0.4f, 1e-5f);
}

TEST_F(AudioFixture, MuteSilencesAndUnmuteRestores) {
    AudioSource* s = MakeSource(Sine(440, 1.0f));
    s->Play();
    EXPECT_GT(Peak(Pull(2000)), 0.4f);
    s->mute = true;
    Frames(1);
    Pull(kRampFrames);  // fades out
    EXPECT_EQ(Peak(Pull(2000)), 0.0f);
    EXPECT_TRUE(s->isPlaying());  // still runs, as a muted source does
    s->mute = false;
    Frames(1);
    Pull(kRampFrames);
    EXPECT_GT(Peak(Pull(2000)), 0.4f);
}

TEST_F(AudioFixture, StopFadesOutWithoutAClick) {
    const float level = 0.8f;
    AudioSource* s = MakeSource(Constant(level, kRate));
    s->Play();
    auto before = Pull(1000);
    ASSERT_NEAR(before.back(), level, 1e-5f);
    s->Stop();
    // The source reports the stop at once, although the mixer still has to fade its voice out.
    EXPECT_FALSE(s->isPlaying());
    auto after = Pull(kRampFrames * 2);
    // The first frame after the stop continues from the level, then falls in small steps to silence.
    EXPECT_LT(std::fabs(after[0] - before[before.size() - 2]), 0.01f);
    // A linear fade over kRampFrames changes by level / kRampFrames per frame. A larger step would
    // be heard as a click.
    EXPECT_LE(MaxStep(after), level / kRampFrames + 1e-5f);
    EXPECT_EQ(after[after.size() - 2], 0.0f);
    // The voice is handed back on the next engine frame after the fade, not while pulling.
    Frames(1);
    EXPECT_EQ(audio->VoicesInUse(), 0);
}

TEST_F(AudioFixture, StartAndVolumeChangesRampInsteadOfJumping) {
    const float level = 1.0f;
    AudioSource* s = MakeSource(Constant(level, kRate));
    s->Play();
    auto start = Pull(kRampFrames * 2);
    EXPECT_LE(std::fabs(start[0]), level / kRampFrames + 1e-5f);
    EXPECT_LE(MaxStep(start), level / kRampFrames + 1e-5f);
    s->volume = 0.1f;
    Frames(1);
    // Twice the ramp length covers the whole fall from 1.0 to 0.1 and a steady stretch after it.
    auto change = Pull(kRampFrames * 2);
    EXPECT_LE(MaxStep(change), level / kRampFrames + 1e-5f);
    EXPECT_NEAR(change[change.size() - 2], 0.1f, 1e-5f);
}

TEST_F(AudioFixture, LoopWrapHasNoDiscontinuity) {
    // 100 Hz over 0.5 s is a whole number of periods, so the clip itself wraps smoothly; the mixer must
    // not add a jump (or a gap) where it wraps.
    auto clip = Sine(100, 0.5f);
    AudioSource* s = MakeSource(clip);
    s->Play();
    auto out = Pull(kRate * 2);  // four wraps
    // The first two ramp lengths are cut off (each frame holds two values, hence the 4), because
    // the fade-in would distort the steps of the sine.
    std::vector<float> steady(out.begin() + kRampFrames * 4, out.end());
    // The steepest step of a sine is amplitude × 2π × frequency / rate, here 0.5 × 2π × 100 /
    // 48000, about 0.0065. A jump at the wrap would exceed it.
    const float slope = 0.5f * 2.0f * 3.14159265f * 100.0f / kRate;  // largest step of the sine itself
    EXPECT_LE(MaxStep(steady), slope * 1.01f);
}

TEST_F(AudioFixture, PauseHoldsPositionAndUnPauseGoesOn) {
    AudioSource* s = MakeSource(Constant(0.5f, kRate));
    s->Play();
    Pull(kRate / 10);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Pull(kRate / 10);  // the fade-out moves it a ramp's worth, then it holds
    // The position is read only after the fade-out is over, because the clip still moves during
    // the fade.
    const float held = s->time();
    EXPECT_EQ(Peak(Pull(kRate / 10)), 0.0f);
    EXPECT_FLOAT_EQ(s->time(), held);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Pull(kRate / 10);
    EXPECT_NEAR(s->time(), held + 0.1f, 1e-3f);
}

TEST_F(AudioFixture, PitchZeroHoldsSilently) {
    AudioSource* s = MakeSource(Constant(0.5f, kRate));
    s->pitch = 0.0f;
    s->Play();
    // A constant clip held in place could still put out its level of 0.5, so silence has to be
    // checked apart from the position.
    EXPECT_EQ(Peak(Pull(kRate / 10)), 0.0f);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioFixture, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    AudioSource* a = MakeSource(Constant(0.25f, kRate));
    AudioSource* b = MakeSource(Constant(0.5f, kRate));
    b->ignoreListenerPause = true;
    a->Play();
    b->Play();
    AudioListener::pause = true;
    Frames(1);
    // The pause fades a out like any other change; before the ramp is over the mix would still
    // hold some of it.
    Pull(kRampFrames);
    auto out = Pull(100);
    // With both sources running the level would be 0.25 + 0.5 = 0.75.
    EXPECT_NEAR(out.back(), 0.5f, 1e-5f);  // only b
}

TEST_F(AudioFixture, ListenerVolumeScalesAll) {
    AudioSource* s = MakeSource(Constant(0.5f, kRate));
    AudioListener::volume = 0.5f;
    s->Play();
    auto out = Pull(kRampFrames * 2);
    EXPECT_NEAR(out.back(), 0.25f, 1e-5f);
}

TEST_F(AudioFixture, MixIsClamped) {
    // Four voices at 0.9 add up to 3.6, which the mixer has to limit to 1.
    for (int i = 0; i < 4; ++i) MakeSource(Constant(0.9f, kRate))->Play();
    auto out = Pull(kRampFrames * 2);
    EXPECT_FLOAT_EQ(Peak(out), 1.0f);
}

TEST_F(AudioFixture, PlayOneShotEndsByItselfAndFreesItsVoice) {
    // The source has no clip of its own, as a one-shot brings one along.
    AudioSource* s = MakeSource(nullptr);
    s->PlayOneShot(Constant(0.5f, kRate / 10), 0.5f);  // 0.1 s
    EXPECT_TRUE(s->isPlaying());
    auto out = Pull(kRampFrames * 2);
    // The clip's 0.5 times the one-shot volume of 0.5 gives 0.25.
    EXPECT_NEAR(out.back(), 0.25f, 1e-5f);
    Pull(kRate / 10);
    EXPECT_FALSE(s->isPlaying());
    // The engine frame returns the ended voice and drops the source's entry for it.
    Frames(1);
    EXPECT_EQ(audio->VoicesInUse(), 0);
    EXPECT_TRUE(s->Internal_OneShots().empty());
}

TEST_F(AudioFixture, OneShotsEndWithFrameTimeWhenNobodyPulls) {
    // The device now uses up sound as frames pass, so the clip can end without any Pull.
    device->autoAdvance = true;
    AudioSource* s = MakeSource(nullptr);
    s->PlayOneShot(Constant(0.5f, kRate / 2));  // 0.5 s
    Seconds(0.4f);
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.2f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->VoicesInUse(), 0);
}

TEST_F(AudioFixture, PlayClipAtPointRemovesItsObjectWhenDone) {
    device->autoAdvance = true;
    AudioSource::PlayClipAtPoint(Constant(0.5f, kRate / 4), Vector3(1, 2, 3));
    GameObject* go = GameObject::Find("Clip at point");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->GetComponent<AudioSource>()->isPlaying());
    // The reference turns false once the object is destroyed, where the raw pointer would dangle.
    Ref<GameObject> ref(go);
    Time::timeScale = 0.0f;  // audio runs in real time, so a frozen game still ends the sound
    Seconds(0.5f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(audio->VoicesInUse(), 0);
}

TEST_F(AudioFixture, DestroyedObjectsSoundStops) {
    AudioSource* s = MakeSource(Constant(0.5f, kRate));
    s->Play();
    Pull(1000);
    Object::Destroy(s->gameObject());
    Frames(1);
    auto out = Pull(kRampFrames * 2);
    // The sound outlives its object just long enough to fade, so destroying a source does not
    // click either.
    EXPECT_LE(MaxStep(out), 0.5f / kRampFrames + 1e-5f);
    EXPECT_EQ(out[out.size() - 2], 0.0f);
    Frames(1);
    EXPECT_EQ(audio->VoicesInUse(), 0);
}

TEST_F(AudioFixture, DisabledSourceStopsAndCannotPlay) {
    AudioSource* s = MakeSource(Constant(0.5f, kRate));
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    LogCapture log;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, "audio source is disabled"), 1);
}

TEST_F(AudioFixture, PlayOnAwakePlaysEachTimeTheObjectIsActivated) {
    GameObject* go = GameObject::Create("Music");
    AudioSource* s;
    {
        // The scope lets the clip and the loop flag be set before the source acts on waking; the
        // check comes after the scope has closed.
        BuildScope scope;
        s = go->AddComponent<AudioSource>();
        s->clip = Constant(0.5f, kRate);
        s->loop = true;
    }
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioFixture, SetTimeBeforePlayChoosesTheStart) {
    AudioSource* s = MakeSource(Constant(0.5f, kRate));
    s->SetTime(0.5f);
    s->Play();
    // No sound has been pulled yet: a position set on the source can be read back at once, before
    // Play as well as during it.
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->SetTime(0.25f);
    EXPECT_NEAR(s->time(), 0.25f, 1e-4f);
}

TEST_F(AudioFixture, AbsentClipsAreIgnored) {
    AudioSource* s = MakeSource(nullptr);
    s->Play();
    s->PlayOneShot(nullptr);
    AudioSource::PlayClipAtPoint(nullptr, Vector3::zero);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->VoicesInUse(), 0);
}

TEST_F(AudioFixture, LeastImportantVoiceGivesWayWhenAllAreBusy) {
    auto clip = Constant(0.01f, kRate);
    std::vector<AudioSource*> low;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        low.push_back(MakeSource(clip));
        // A larger number means less important, so these sources fill all voices with candidates
        // for removal.
        low.back()->priority = 200;
        low.back()->Play();
    }
    AudioSource* important = MakeSource(clip);
    important->priority = 10;
    important->Play();
    EXPECT_TRUE(important->isPlaying());
    AudioSource* unimportant = MakeSource(clip);
    unimportant->priority = 250;
    unimportant->Play();
    // By now the voices hold priorities of 200 and 10. None is less important than 250, so the new
    // source gets no voice.
    EXPECT_FALSE(unimportant->isPlaying());
    int stillPlaying = 0;
    for (AudioSource* s : low) stillPlaying += s->isPlaying() ? 1 : 0;
    // Only one of the first group lost its voice, the one that made room for the important source.
    EXPECT_EQ(stillPlaying, AudioMixer::kMaxVoices - 1);
}

TEST(AudioClipTest, CreateChecksItsInput) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Create("x", {0.0f}, 3, 48000), nullptr);
    EXPECT_EQ(AudioClip::Create("x", {0.0f}, 1, 0), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    // Five values in two channels make two whole frames, and 2 frames at 10 Hz last 0.2 s.
    // Sample(1, 1) is frame 1, channel 1, which is value 1 × 2 + 1 = 3, or 0.4.
    auto c = AudioClip::Create("st", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 2, 10);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->samples(), 2);  // the half frame is dropped
    EXPECT_FLOAT_EQ(c->length(), 0.2f);
    EXPECT_FLOAT_EQ(c->Sample(1, 1), 0.4f);
    // Shared samples: the mono clip keeps all five, the stereo one drops its half frame from its own copy.
    auto shared =
        std::make_shared<const std::vector<float>>(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    auto mono = AudioClip::Create("m", shared, 1, 10), stereo = AudioClip::Create("s", shared, 2, 10);
    ASSERT_NE(mono, nullptr);
    ASSERT_NE(stereo, nullptr);
    // Equal addresses show that the mono clip reads the shared buffer without copying it.
    EXPECT_EQ(mono->data().data(), shared->data());
    EXPECT_EQ(mono->samples(), 5);
    EXPECT_EQ(stereo->samples(), 2);
    // Cutting the stereo clip's half frame must not shorten the buffer that the mono clip still
    // uses.
    EXPECT_EQ(shared->size(), 5u);
}

TEST(AudioClipTest, LazyClipMakesItsSamplesOnceAtTheLengthItPromised) {
    struct Case {
        std::vector<float> made;
        std::vector<float> kept;  // three frames of stereo
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6}},  // too long: cut
        {{1, 2}, {1, 2, 0, 0, 0, 0}},                    // too short: silence after
    };
    for (const Case& c : cases) {
        int calls = 0;
        // The clip promises three stereo frames, six values, before any exist. The callback
        // captures the counter and the case by reference, and both outlive the clip.
        auto clip = AudioClip::CreateLazy("lazy", 3, 2, 10, [&] {
            ++calls;
            return std::make_shared<const std::vector<float>>(c.made);
        });
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples(), 3);
        // The length is answered from the promise, so asking for it must not make the samples.
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(clip->data(), c.kept);
        EXPECT_FLOAT_EQ(clip->Sample(2, 1), c.kept[5]);
        // Both data() and Sample() have read the clip by now, but the callback ran only for the
        // first of them.
        EXPECT_EQ(calls, 1);
    }
}

// A clip whose samples are made on first read plays exactly as the same clip made up front: looped
// past its end several times, and once through to its end.
TEST(AudioClipTest, LazyClipPlaysLikeAnEagerOneToTheEndAndAroundItsLoop) {
    std::vector<float> ramp(480);
    // The ramp runs from -0.5 to just under 0.5 with no two values alike, so an offset of even one
    // frame would change the output.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / ramp.size() - 0.5f;
    auto eager = AudioClip::Create("ramp", ramp, 1, 48000);
    auto lazy = AudioClip::CreateLazy("ramp", 480, 1, 48000,
                                      [&] { return std::make_shared<const std::vector<float>>(ramp); });
    for (bool loop : {true, false}) {
        std::vector<float> out[2];
        bool playing[2] = {};
        int k = 0;
        for (const auto& clip : {eager, lazy}) {
            // A fresh mixer for each clip gives both the same starting state.
            AudioMixer mixer(48000);
            VoiceParams p;
            p.loop = loop;
            const VoiceId id = mixer.Start(clip, p, 0.0, 0);
            out[k].assign(2 * 1300, 0.0f);
            // The 1300 frames cover the 480-frame clip about 2.7 times. Blocks of 100 do not
            // divide 480, so the end of the clip falls inside a block.
            for (int at = 0; at < 1300; at += 100) mixer.Mix(out[k].data() + 2 * at, 100);
            playing[k++] = mixer.IsPlaying(id);
        }
        EXPECT_EQ(out[0], out[1]) << (loop ? "looped" : "once");
        // Two silent outputs would also be equal, so this makes sure that something was played.
        EXPECT_GT(*std::max_element(out[1].begin(), out[1].end()), 0.3f);
        // After 1300 frames the looped voice still runs, while the other ended at frame 480.
        EXPECT_EQ(playing[0], loop);
        EXPECT_EQ(playing[1], loop);
    }
}
