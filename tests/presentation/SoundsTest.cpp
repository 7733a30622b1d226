/*
 * Covers one-shot sounds picked by index, the ride sounds started by the throttle, the music mute
 * and the full-screen fade. The sound preference ties the audio tests together: 0 means on, and
 * the other values tried here mean off. Tests that depend on it write it before the first frame.
 * They then run frames and look at which sources play, which objects are active and how opaque the
 * cover is.
 */
#include <gtest/gtest.h>

#include <vector>

#include "level/PrefKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIFactory.h"
#include "presentation/AllSounds.h"
#include "presentation/BgFade.h"
#include "presentation/MusicBgCheck.h"
#include "presentation/PresentationFixture.h"
#include "presentation/SoundController.h"

namespace {
AudioSource* Source(const std::string& name, const std::string& clip, bool playOnAwake = false) {
    BuildScope scope;
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->clip = Resources::Load<AudioClip>(clip);
    s->playOnAwake = playOnAwake;
    // A looping source does not run out by itself, so a false isPlaying later means that something
    // stopped it or never started it.
    s->loop = true;
    return s;
}
}  // namespace

// Holds four sources with the same clip, told apart only by position. The list given to the
// component has the same order as `sources`, so flag i from Playing answers for index i.
class AllSoundsTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        for (int i = 0; i < 4; ++i) sources.push_back(Source("Sound" + std::to_string(i), "Whoosh"));
        BuildScope scope;
        all = GameObject::Create("AllSounds")->AddComponent<AllSounds>();
        for (auto* s : sources) all->allSounds.emplace_back(s);
    }
    std::vector<bool> Playing() const {
        std::vector<bool> out;
        for (auto* s : sources) out.push_back(s->isPlaying());
        return out;
    }
    std::vector<AudioSource*> sources;
    AllSounds* all = nullptr;
};

// `playing` has one flag per source. Comparing the whole list catches a wrong extra sound as well
// as a missing one.
struct PlayClipCase {
    int soundKey, index;
    std::vector<bool> playing;
};

class PlayClipTable : public AllSoundsTest, public ::testing::WithParamInterface<PlayClipCase> {};

TEST_P(PlayClipTable, PlaysExactlyTheIndexedSourceWhenSoundIsOn) {
    // Stored before the first frame, so the setting is in place before the component runs.
    PlayerPrefs::SetInt(PrefKeys::soundKey, GetParam().soundKey);
    Frames(1);
    ASSERT_EQ(AllSounds::_instance, all);
    all->PlayClip(GetParam().index);
    Frames(1);
    EXPECT_EQ(Playing(), GetParam().playing);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PlayClipTable,
                         ::testing::Values(
                             //           soundKey index playing
                             PlayClipCase{0, 0, {true, false, false, false}},
                             PlayClipCase{0, 1, {false, true, false, false}},
                             PlayClipCase{0, 2, {false, false, true, false}},
                             PlayClipCase{0, 3, {false, false, false, true}},
                             PlayClipCase{1, 3, {false, false, false, false}},  // sound off
                             PlayClipCase{2, 0, {false, false, false, false}},  // anything but 0 is off
                             PlayClipCase{0, 4, {false, false, false, false}},  // no such source
                             PlayClipCase{0, -1, {false, false, false, false}}));
// clang-format on

TEST_F(AllSoundsTest, InstanceClearsWhenDestroyed) {
    // The component records itself during this frame. Without it, a null pointer at the end would
    // prove nothing.
    Frames(1);
    Object::Destroy(all->gameObject());
    Frames(1);
    EXPECT_EQ(AllSounds::_instance, nullptr);
}

class SoundControllerTest : public PresentationFixture {
protected:
    // Called by each test instead of from SetUp, so that a test can store the sound preference
    // before any of these objects exist.
    void Build() {
        station = Source("StationSound", "StationBell");
        rcStart = Source("RcStartSound", "RideStart", true);
        // The source has playOnAwake set but its object is inactive, so switching the object on is
        // what starts the sound. The music object below works the same way.
        rcStart->gameObject()->SetActive(false);
        bg = Source("BgSound", "MusicLoop", true)->gameObject();
        bg->SetActive(false);
        Canvas* canvas = UIFactory::CreateCanvas("HUDCanvas");
        slider = UIFactory::CreateSlider("Verticle Slider", canvas->transform(), {0.5f, 0.5f}, {0, 0},
                                         {40, 300}, Slider::Direction::BottomToTop, 0, 200);
        BuildScope scope;
        sc = GameObject::Create("SoundController")->AddComponent<SoundController>();
        sc->StartingStationSound = station;
        sc->RcStartSound = rcStart;
        sc->VertSlider = slider;
        sc->BgSoundObj = bg;
    }
    AudioSource *station = nullptr, *rcStart = nullptr;
    GameObject* bg = nullptr;
    Slider* slider = nullptr;
    SoundController* sc = nullptr;
};

TEST_F(SoundControllerTest, TheFirstPushStopsTheStationSoundAndStartsTheRideSoundsOnce) {
    Build();
    Frames(2);
    EXPECT_TRUE(station->isPlaying());
    // TempBool stays true while the first push is awaited. That push clears it, and the ride
    // sounds start only on that change.
    EXPECT_TRUE(sc->TempBool);
    Frames(10);
    EXPECT_FALSE(rcStart->gameObject()->activeSelf()) << "nothing until the throttle moves";
    slider->SetValue(20);
    Frames(1);
    EXPECT_FALSE(station->isPlaying());
    EXPECT_TRUE(rcStart->gameObject()->activeSelf());
    EXPECT_TRUE(rcStart->isPlaying());
    EXPECT_TRUE(bg->activeSelf());
    EXPECT_FALSE(sc->TempBool);
    // Released and pushed again: the ride sounds are not started a second time.
    slider->SetValue(0);
    Frames(1);
    // Switching the object off by hand makes a second start visible: if the next push started the
    // ride sounds again, the object would be active once more.
    rcStart->gameObject()->SetActive(false);
    station->Play();
    Frames(1);
    EXPECT_TRUE(station->isPlaying()) << "the station sound is stopped only while the throttle is up";
    slider->SetValue(50);
    Frames(1);
    EXPECT_FALSE(rcStart->gameObject()->activeSelf());
    EXPECT_FALSE(station->isPlaying());
    station->Play();
    Frames(1);
    EXPECT_FALSE(station->isPlaying()) << "stopped every frame the throttle is up";
}

TEST_F(SoundControllerTest, WithSoundOffNeitherTheStationNorTheRideStartSoundPlays) {
    PlayerPrefs::SetInt(PrefKeys::soundKey, 1);
    Build();
    Frames(2);
    EXPECT_FALSE(station->isPlaying());
    slider->SetValue(20);
    Frames(2);
    EXPECT_FALSE(rcStart->gameObject()->activeSelf());
    EXPECT_FALSE(bg->activeSelf());
    // The first push is used up even with sound off, so the flag clears although nothing was
    // started.
    EXPECT_FALSE(sc->TempBool);
}

TEST_F(PresentationFixture, MusicFollowsTheSoundSettingOnlyWhenItsObjectIsEnabled) {
    PlayerPrefs::SetInt(PrefKeys::soundKey, 1);
    AudioSource* music = nullptr;
    {
        BuildScope scope;
        music = Source("Music", "MusicLoop", true);
        music->gameObject()->AddComponent<MusicBgCheck>();
    }
    Frames(1);
    EXPECT_TRUE(music->mute);
    PlayerPrefs::SetInt(PrefKeys::soundKey, 0);
    Frames(5);
    EXPECT_TRUE(music->mute) << "a change while enabled does not reach it";
    // Switching the object off and on makes the component read the setting again. No frame runs
    // before the check, so the mute has to change during activation.
    music->gameObject()->SetActive(false);
    music->gameObject()->SetActive(true);
    EXPECT_FALSE(music->mute);
}

TEST_F(PresentationFixture, BgFadeFadesInAtStartAndOutWhenAScreenLeaves) {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    Image* cover =
        UIFactory::CreateImage("Fade", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {1920, 1080}, Color::black);
    BgFade* fade = nullptr;
    {
        BuildScope scope;
        fade = GameObject::Create("BgFadeObj")->AddComponent<BgFade>();
        fade->fadeBg = cover->gameObject();
        fade->fadeInTime = 0.5f;
        fade->fadeOutTime = 1.0f;
    }
    Frames(1);
    EXPECT_EQ(BgFade::mee, fade);
    // Half of the 0.5 second fade-in has passed, so a linear fade from 1 to 0 stands near 0.5. The
    // next 0.3 seconds bring the total to 0.55, past the end.
    Seconds(0.25f);
    EXPECT_NEAR(cover->color.a, 0.5f, 0.05f) << "linear";
    Seconds(0.3f);
    EXPECT_NEAR(cover->color.a, 0.0f, 1e-4f);
    // Screens find it by the object's name and call it by method name.
    ASSERT_TRUE(GameObject::Find("BgFadeObj")->GetComponent<BgFade>()->SendMessage("FadeOut"));
    Seconds(0.5f);
    EXPECT_NEAR(cover->color.a, 0.5f, 0.05f);
    // With the 0.5 seconds before it, this makes 1.05, just beyond the one second fade-out.
    Seconds(0.55f);
    EXPECT_NEAR(cover->color.a, 1.0f, 1e-4f);
}

TEST_F(PresentationFixture, BgFadeWithoutACoverDoesNothing) {
    BgFade* fade = nullptr;
    {
        BuildScope scope;
        fade = GameObject::Create("BgFadeObj")->AddComponent<BgFade>();
    }
    Frames(1);
    // The start has already run without a cover. This call takes the other path, and the test
    // passes if both return and the instance is still recorded.
    fade->FadeOut();
    Frames(1);
    EXPECT_EQ(BgFade::mee, fade);
}
