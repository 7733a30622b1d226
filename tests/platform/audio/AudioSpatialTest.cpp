/*
 * Measures the gain, panning and pitch of 3D sources, then checks which output device the audio
 * module ends up with. The spatial tests play a clip of constant level, so the samples pulled from
 * the null device are the gain in each ear. HearAt builds, measures and destroys a source per
 * call, while the moving cases keep one source and run a frame after each change of position. The
 * device tests build their own engines and, where the driver matters, set SDL_AUDIODRIVER before
 * adding the module.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioTestSupport.h"

namespace {
constexpr int kRate = 48000;

// Steady left/right output of a 3D source of constant level 1 at a point, heard from the origin.
struct Heard {
    float left, right;
};
}  // namespace

class AudioSpatialFixture : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        GameObject* ears = GameObject::Create("Main Camera");
        listener = ears->AddComponent<AudioListener>();
    }
    // The expected gains below rely on the min and max distance of 1 and 50 set here. Only the
    // last of 1000 frames is read, which gives a gain ramp about 21 ms to settle.
    Heard HearAt(const Vector3& at, AudioRolloffMode mode, float blend = 1.0f) {
        AudioSource* s = MakeSource(Constant(1.0f, kRate), true, at);
        s->spatialBlend = blend;
        s->rolloffMode = mode;
        s->minDistance = 1.0f;
        s->maxDistance = 50.0f;
        s->dopplerLevel = 0.0f;
        s->Play();
        auto out = Pull(1000);
        Heard h{out[out.size() - 2], out.back()};
        // Destroyed at once so that this source adds nothing to a later measurement in the same
        // test.
        Object::DestroyImmediate(s->gameObject());
        Pull(1000);
        return h;
    }
    AudioListener* listener = nullptr;
};

struct DistanceCase {
    AudioRolloffMode mode;
    float distance;
    float expected;  // gain heard in each ear (straight ahead)
};

class AudioAttenuationTest : public AudioSpatialFixture,
                             public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(AudioAttenuationTest, GainFollowsTheRolloff) {
    const DistanceCase c = GetParam();
    Heard h = HearAt(Vector3(0, 0, c.distance), c.mode);
    EXPECT_NEAR(h.left, c.expected, 1e-4f);
    EXPECT_NEAR(h.right, c.expected, 1e-4f);
}

// Logarithmic gain is min / distance, so 1 / 10 = 0.1, held at 1 inside the min and at 1 / 50 =
// 0.02 past the max. Linear gain is 1 - (distance - 1) / 49, so 25.5 gives 1 - 24.5 / 49 = 0.5.
INSTANTIATE_TEST_SUITE_P(Rolloff, AudioAttenuationTest,
                         ::testing::Values(
                             //           mode                          distance  gain
                             DistanceCase{AudioRolloffMode::Logarithmic, 0.5f, 1.0f},
                             DistanceCase{AudioRolloffMode::Logarithmic, 2.0f, 0.5f},
                             DistanceCase{AudioRolloffMode::Logarithmic, 10.0f, 0.1f},
                             DistanceCase{AudioRolloffMode::Logarithmic, 200.0f, 0.02f},  // stops at max
                             DistanceCase{AudioRolloffMode::Linear, 0.5f, 1.0f},
                             DistanceCase{AudioRolloffMode::Linear, 25.5f, 0.5f},
                             DistanceCase{AudioRolloffMode::Linear, 60.0f, 0.0f}));

TEST_F(AudioSpatialFixture, LouderWhenCloser) {
    float last = 2.0f;
    // Equal x and z keep the direction, and so the panning, constant. The distances run from about
    // 2.1 to 33.9, inside the range where gain is not clamped.
    for (float d : {1.5f, 3.0f, 6.0f, 12.0f, 24.0f}) {
        const float g = HearAt(Vector3(d, 0, d), AudioRolloffMode::Logarithmic).left;
        EXPECT_LT(g, last) << "at " << d;
        last = g;
    }
}

TEST_F(AudioSpatialFixture, TwoDimensionalSourceIgnoresDistance) {
    Heard h = HearAt(Vector3(0, 0, 40), AudioRolloffMode::Logarithmic, 0.0f);
    EXPECT_NEAR(h.left, 1.0f, 1e-5f);
    EXPECT_NEAR(h.right, 1.0f, 1e-5f);
}

TEST_F(AudioSpatialFixture, SoundOnTheRightIsInTheRightEar) {
    // Half a unit is inside the min distance, so the gain is 1 and only panning shows.
    Heard h = HearAt(Vector3(0.5f, 0, 0), AudioRolloffMode::Logarithmic);
    EXPECT_NEAR(h.right, 1.0f, 1e-4f);
    EXPECT_NEAR(h.left, 0.0f, 1e-4f);
    // Turning the listener to face +x puts the same sound ahead.
    listener->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    h = HearAt(Vector3(0.5f, 0, 0), AudioRolloffMode::Logarithmic);
    EXPECT_NEAR(h.left, h.right, 1e-4f);
}

TEST_F(AudioSpatialFixture, AttenuationFollowsAMovingListener) {
    AudioSource* s = MakeSource(Constant(1.0f, kRate), true, Vector3(0, 0, 2));
    s->spatialBlend = 1.0f;
    s->dopplerLevel = 0.0f;
    s->Play();
    Frames(1);
    EXPECT_NEAR(Pull(1000).back(), 0.5f, 1e-4f);
    // The distance grows from 2 to 10, so the gain drops from 1 / 2 to 1 / 10 although the source
    // stays put.
    listener->transform()->SetPosition(Vector3(0, 0, -8));
    Frames(1);
    EXPECT_NEAR(Pull(1000).back(), 0.1f, 1e-4f);
}

TEST_F(AudioSpatialFixture, ApproachingSourceSoundsHigher) {
    AudioSource* s = MakeSource(Constant(0.5f, kRate), true, Vector3(0, 0, 100));
    s->spatialBlend = 1.0f;
    s->Play();
    Frames(1);
    // 34.3 units per second towards the listener: a tenth of the speed of sound.
    const float dt = 1.0f / 60.0f;
    s->transform()->SetPosition(Vector3(0, 0, 100 - 34.3f * dt));
    // The frame must last the same dt as the move above, since speed is displacement over frame
    // time.
    Frames(1, dt);
    const float t0 = s->time();
    Pull(kRate / 10);
    // The pitch ratio is 1 / (1 - 0.1), so 0.1 s of output uses about 0.111 s of the clip, well
    // short of its one-second loop.
    EXPECT_NEAR((s->time() - t0) / 0.1f, 1.0f / 0.9f, 1e-3f);
}

TEST(AudioDeviceTest, DummySdlDriverOpensAndPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine engine(EngineConfig{false});
    LogCapture log;
    AudioModule* audio = engine.AddModule(AudioModule::Create(false));
    EXPECT_STREQ(audio->device().name(), "sdl");
    GameObject* go = GameObject::Create("Speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::Create("tone", std::vector<float>(4800, 0.1f), 1, 48000);
    s->loop = true;
    s->Play();
    engine.RunFrames(3);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDeviceTest, UnusableDriverFallsBackToSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Engine engine(EngineConfig{false});
    LogCapture log;
    AudioModule* audio = engine.AddModule(AudioModule::Create(false));
    EXPECT_TRUE(audio->device().isNull());
    EXPECT_EQ(log.Count(LogLevel::Warning, "no sound output"), 1);
    GameObject* go = GameObject::Create("Speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->PlayOneShot(AudioClip::Create("tone", std::vector<float>(480, 0.1f), 1, 48000));
    EXPECT_TRUE(s->isPlaying());
    // The clip lasts 480 / 48000 s = 10 ms, so it ends here only if the silent device still uses
    // up output.
    engine.RunFrames(3);
    EXPECT_FALSE(s->isPlaying());
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDeviceTest, SourcesWithoutAHostModuleGetASilentOne) {
    Engine engine(EngineConfig{true});
    GameObject* go = GameObject::Create("Speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->PlayOneShot(AudioClip::Create("tone", std::vector<float>(480, 0.1f), 1, 48000));
    // No module was added, so playing the source has to bring one in.
    ASSERT_NE(AudioModule::Find(), nullptr);
    EXPECT_TRUE(AudioModule::Find()->device().isNull());
    EXPECT_TRUE(s->isPlaying());
}
