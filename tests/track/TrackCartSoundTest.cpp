/*
 * Checks how a cart's speed becomes sound: the volume curve and pitch of each clip, the intensity
 * factor, the pool of audio sources, and the volume of a separate ride sound. It also covers wheel
 * rotation, which depends on the same cart speed. The fixture adds an audio module and a long
 * straight piece whose zones hold a chosen speed, so most tests set a cruise speed, step the
 * simulation and read the results from the sound component.
 */
#include <cmath>

#include "level/SpeedControl.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "support/RideFixture.h"
#include "level/AudioPitch.h"
#include "track/CartSoundClipInfo.h"
#include "track/TrackCartSound.h"
#include "track/WheelSpin.h"

namespace {

// One clip shared by all tests: 4410 mono samples at 44100 Hz, or 0.1 seconds of a constant level.
std::shared_ptr<AudioClip> Loop() {
    static auto clip = AudioClip::Create("loop", std::vector<float>(4410, 0.1f), 1, 44100);
    return clip;
}

TEST(CartSoundClipInfo, DefaultCurveIsSilentAtRestAndTopAndLoudestAtTheReference) {
    tt::CartSoundClipInfo info;
    const tt::SoundCurve& c = info.volumeVsSpeed;
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    // Repeated float addition may miss 1 exactly, which is why both ends and the peak are checked
    // on their own above.
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
        EXPECT_LE(c.Evaluate(t), 0.5f + 1e-6f) << t;
        EXPECT_GE(c.Evaluate(t), 0.0f) << t;
    }
    EXPECT_LT(c.Evaluate(0.25f), c.Evaluate(0.4f));  // rises smoothly towards the peak
}

// The remade curve must peak at this clip's own reference of 0.25, not at the default of 0.5.
TEST(CartSoundClipInfo, MissingCurveIsRemade) {
    tt::CartSoundClipInfo info(Loop(), 0.25f);
    info.volumeVsSpeed = tt::SoundCurve();
    info.EnsureCurve();
    ASSERT_FALSE(info.volumeVsSpeed.empty());
    EXPECT_FLOAT_EQ(info.volumeVsSpeed.Evaluate(0.25f), 0.5f);
}

class CartSound : public RideFixture {
protected:
    void SetUp() override {
        RideFixture::SetUp();
        engine->AddModule(AudioModule::Create(true));
        piece = Piece("TrackMain", tt::SimpleTransform(), tt::SimpleTransform(Vector3(0, 0, 200), Quaternion::identity),
                      false);
        // Strong zones in both directions keep a cart at the speed given to Cruise, so readings
        // taken later are not skewed by drift.
        piece->acceleration->maxForce = piece->brakes->maxForce = 100.0f;
    }
    // Gives the cart a primary source at volume 0.8 and the asked number of clips. Each clip gets
    // its own info object because the info holds a curve and a current source, though all of them
    // share the same audio data.
    tt::TrackCartSound* Sound(tt::TrackCart* cart, int clips = 1) {
        BuildScope scope;
        auto* src = cart->gameObject()->AddComponent<AudioSource>();
        src->volume = 0.8f;
        src->playOnAwake = false;
        auto* s = cart->gameObject()->AddComponent<tt::TrackCartSound>();
        s->primarySource = src;
        for (int i = 0; i < clips; ++i) s->clips.push_back(std::make_shared<tt::CartSoundClipInfo>(Loop()));
        return s;
    }
    // Sets the zone targets and the velocity together. Setting only the targets would leave the
    // cart accelerating, and setting only the velocity would let the zones pull it back to their
    // old target.
    void Cruise(tt::TrackCart* cart, float speed) {
        piece->acceleration->targetSpeed = piece->brakes->targetSpeed = speed;
        cart->GetComponent<Rigidbody>()->SetVelocity(cart->transform()->forward() * speed);
    }
    tt::Track* piece = nullptr;
};

struct PitchCase {
    float reference, scale, speed, pitch;
};
class CartSoundPitch : public CartSound, public ::testing::WithParamInterface<PitchCase> {};

// The rows fit 1 + scale * (share - reference) / reference, where share is speed / 60. For
// reference 0.25, scale 0.5 and speed 30 the share is 0.5, giving 1 + 0.5 * 1 = 1.5. A reference
// of 0 cannot be divided by and expects a plain 1.
TEST_P(CartSoundPitch, PitchFollowsSpeedAroundTheReference) {
    auto* cart = Cart("Cart1", piece, 0.1f);
    auto* s = Sound(cart);
    tt::CartSoundClipInfo info(Loop(), GetParam().reference, GetParam().scale);
    bool on = false;
    EXPECT_NEAR(s->PitchFor(info, GetParam().speed, on), GetParam().pitch, 1e-5f);
    EXPECT_TRUE(on);
}

// columns: reference share, speed scale, speed, pitch (maxSpeed 60)
INSTANTIATE_TEST_SUITE_P(Table, CartSoundPitch,
                         ::testing::Values(PitchCase{0.5f, 1.0f, 30.0f, 1.0f}, PitchCase{0.5f, 1.0f, 60.0f, 2.0f},
                                           PitchCase{0.5f, 0.0f, 45.0f, 1.0f}, PitchCase{0.0f, 1.0f, 45.0f, 1.0f},
                                           PitchCase{0.25f, 0.5f, 30.0f, 1.5f}));

TEST_F(CartSound, LevelStraightRideHasIntensityOneAndPlaysAtHalfVolumeAtTheReference) {
    auto* cart = Cart("Cart1", piece, 0.1f);
    auto* s = Sound(cart);
    Cruise(cart, 30.0f);
    SimSeconds(0.5f);
    EXPECT_NEAR(s->lastIntensity, 1.0f, 0.01f);
    EXPECT_NEAR(s->lastSpeed, 30.0f, 0.1f);
    AudioSource* src = s->clips[0]->currentSource.get();
    ASSERT_NE(src, nullptr);
    // The clip plays on a source of its own while the primary one is switched off, yet the
    // primary's volume still scales the result: 0.5 from the curve times 0.8 gives 0.4.
    EXPECT_NE(src, s->primarySource.get());
    EXPECT_TRUE(src->enabled());
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->volume, 0.5f * 0.8f, 0.01f);
    EXPECT_NEAR(src->pitch, 1.0f, 0.01f);
    EXPECT_FALSE(s->primarySource->enabled());
}

// At speed 0 the curve gives no volume, and a silent clip must not create or hold a source.
TEST_F(CartSound, SilentAtRestWithNoSourceTaken) {
    auto* cart = Cart("Cart1", piece, 0.1f);
    auto* s = Sound(cart);
    SimSeconds(0.2f);
    EXPECT_EQ(s->clips[0]->currentSource.get(), nullptr);
    EXPECT_TRUE(s->sources.empty());
}

TEST_F(CartSound, OffTheTrackTheSoundFadesByFifthsAtTheLastSpeed) {
    auto* cart = Cart("Cart1", piece, 0.1f);
    auto* s = Sound(cart);
    Cruise(cart, 30.0f);
    SimSeconds(0.3f);
    float last = s->lastSpeed;
    cart->RemoveFromTrack();
    // Single fixed steps, because the fade is applied per step: each one keeps four fifths of the
    // intensity, so 1 becomes 0.8, 0.64 and then 0.512.
    Steps(1);
    EXPECT_NEAR(s->lastIntensity, 0.8f, 1e-5f);
    Steps(1);
    EXPECT_NEAR(s->lastIntensity, 0.64f, 1e-5f);
    Steps(1);
    EXPECT_NEAR(s->lastIntensity, 0.512f, 1e-5f);
    EXPECT_NEAR(s->lastSpeed, last, 0.5f);
}

TEST_F(CartSound, IntensityStaysWithinItsBounds) {
    auto* cart = Cart("Cart1", piece, 0.1f);
    auto* s = Sound(cart);
    auto* rb = cart->GetComponent<Rigidbody>();
    // Zeroing the previous velocity makes the next velocity set here the whole change over one
    // step, so the acceleration is known exactly.
    s->lastVelocity = Vector3(0, 0, 0);
    rb->SetVelocity(Vector3(500, 0, 0));  // a violent sideways jolt
    EXPECT_FLOAT_EQ(s->IntensityModifier(), 10.0f);
    s->lastVelocity = Vector3(0, 0, 0);
    s->accelerationAmplification = 1.0f;
    rb->SetVelocity(Vector3(0, -0.1962f, 0));  // falling freely for a step: felt force 0
    // A change of -0.1962 in a 0.02 second step is -9.81, which cancels gravity. The felt force of
    // 0 is then raised to the lower bound of 0.1.
    EXPECT_FLOAT_EQ(s->IntensityModifier(), 0.1f);
}

TEST_F(CartSound, TwoClipsUseTwoSourcesAndASilencedOneIsReused) {
    auto* cart = Cart("Cart1", piece, 0.1f);
    auto* s = Sound(cart, 2);
    Cruise(cart, 30.0f);
    SimSeconds(0.3f);
    // Kept as plain pointers because the clip drops its source once silenced, and the later checks
    // need to recognise the same object.
    AudioSource* a = s->clips[0]->currentSource.get();
    AudioSource* b = s->clips[1]->currentSource.get();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(s->sources.size(), 2u);
    // Silence the first clip: its source goes back to the pool.
    s->clips[0]->volumeVsSpeed = tt::SoundCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    Steps(1);
    EXPECT_EQ(s->clips[0]->currentSource.get(), nullptr);
    EXPECT_FALSE(a->enabled());
    // A third clip takes the freed source instead of a new one.
    s->clips.push_back(std::make_shared<tt::CartSoundClipInfo>(Loop()));
    Steps(1);
    // Getting the same object back, with the pool still at two, shows that the freed source was
    // reused.
    EXPECT_EQ(s->clips[2]->currentSource.get(), a);
    EXPECT_EQ(s->sources.size(), 2u);
}

TEST_F(CartSound, WheelTurnsOnceAroundPerCircumferenceRolled) {
    auto* cart = Cart("Cart1", piece, 0.1f);
    GameObject* wheel = nullptr;
    {
        BuildScope scope;
        wheel = GameObject::Create("Wheel", cart->transform());
        wheel->AddComponent<tt::WheelSpin>();
    }
    const float speed = Mathf::PI / 2.0f;  // one circumference of a 0.25 wheel per second
    Cruise(cart, speed);
    SimSeconds(0.2f);
    Quaternion before = wheel->transform()->rotation();
    // 15 frames of 1/60 s at one turn per second make a quarter turn, or 6 degrees a frame, so the
    // tolerance of 3 allows half a frame. A quarter turn also stays well below 180 degrees, beyond
    // which the angle between two rotations would be ambiguous.
    engine->RunFrames(15, 1.0f / 60.0f);  // a quarter second
    float turned = Quaternion::Angle(before, wheel->transform()->rotation());
    EXPECT_NEAR(turned, 90.0f, 3.0f);
}

TEST_F(CartSound, WheelWithoutACartWarnsAndStaysStill) {
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](const LogLine& l) { lines.push_back(l.message); });
    GameObject* wheel = nullptr;
    {
        BuildScope scope;
        wheel = GameObject::Create("Wheel");
        wheel->AddComponent<tt::WheelSpin>();
    }
    Frames(3);
    // The sink writes into a local vector, so it has to be removed before that vector goes out of
    // scope.
    Log::RemoveSink(sink);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "No parent TrackCart, cannot spin wheels"), lines.end());
    EXPECT_EQ(wheel->transform()->rotation(), Quaternion::identity);
}

// The rows fit volume = 0.5 * chosen / cap: 35 of 70 gives 0.25. The row with 10 of 10 shows that
// the share of the cap counts, not the speed itself.
struct RideVolumeCase {
    float chosen, cap, volume;
};
class RideSoundVolume : public CartSound, public ::testing::WithParamInterface<RideVolumeCase> {};

TEST_P(RideSoundVolume, FollowsTheChosenSpeed) {
    AudioSource* src = nullptr;
    {
        BuildScope scope;
        GameObject* control = GameObject::Create("Control");
        auto* sc = control->AddComponent<SpeedControl>();
        sc->SetEnabled(false);  // no throttle running: only its cap is read
        sc->cartMaxSpeed = GetParam().cap;
        GameObject* ride = GameObject::Create("RideSound");
        src = ride->AddComponent<AudioSource>();
        src->playOnAwake = false;
        ride->AddComponent<AudioPitch>();
    }
    // Set after the sound component is in place, so the single frame that follows must pick up the
    // current brake target.
    piece->brakes->targetSpeed = GetParam().chosen;
    Frames(1);
    EXPECT_NEAR(src->volume, GetParam().volume, 1e-5f);
}

// columns: chosen speed on "TrackMain", throttle cap, volume
INSTANTIATE_TEST_SUITE_P(Table, RideSoundVolume,
                         ::testing::Values(RideVolumeCase{0.0f, 70.0f, 0.0f}, RideVolumeCase{70.0f, 70.0f, 0.5f},
                                           RideVolumeCase{35.0f, 70.0f, 0.25f},
                                           RideVolumeCase{10.0f, 10.0f, 0.5f}));

}  // namespace
