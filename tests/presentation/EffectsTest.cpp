/*
 * Tests the small scene effects: praise texts, rain, sunlight, wind, particles, first-level
 * hiding, scrolling textures and spinning objects. Most tests build their objects inside a
 * BuildScope, so that fields are filled in before the scope closes, then run frames and look at
 * the result. Effects tied to a place are set off by moving a collider into a volume, usually one
 * tagged Player. The praise tests depend on exact times, because showing, shrinking, sounding and
 * hiding follow separate delays.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "level/CurrentCoasterCart.h"
#include "level/PrefKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/CameraTilt.h"
#include "presentation/EnableGameobject.h"
#include "presentation/EncourageText.h"
#include "presentation/ParticleTrigger.h"
#include "presentation/PresentationFixture.h"
#include "presentation/RainEffect.h"
#include "presentation/WeatherLight.h"
#include "platform/render/Light.h"
#include "presentation/ReverseRotate.h"
#include "presentation/Rotate.h"
#include "presentation/TextureOffsetMove.h"
#include "presentation/WindZoneeneable.h"
#include "support/MathAsserts.h"

namespace {
ParticleSystem* System(const std::string& name) {
    BuildScope scope;
    auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
    // Off, so that a system found playing was started by the code under test or by the test
    // itself.
    ps->playOnAwake = false;
    return ps;
}
// Adds a silent source with a clip to an object. Texts built with the default all share the Cheer
// clip.
AudioSource* Sound(GameObject* on, const std::string& clip = "Cheer") {
    BuildScope scope;
    auto* s = on->AddComponent<AudioSource>();
    s->clip = Resources::Load<AudioClip>(clip);
    s->playOnAwake = false;
    return s;
}
}  // namespace

class EncourageTextTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // Scalein picks a text from the manager's list when a theme is selected. With 0 it keeps
        // the one it already has, which two tests below make use of.
        PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
        gm = Manager();
        for (const char* name : {"Wow", "Great", "Super"}) {
            GameObject* t = Obj(name);
            // Starts flat in x and y so the pop can be measured. z is 1 from the start and has to
            // stay there.
            t->transform()->localScale = Vector3(0, 0, 1);
            t->SetActive(false);
            gm->encouragementTxt.emplace_back(t);
            sounds.push_back(Sound(t));
        }
        GameObject* v = Volume("PraiseZone", Vector3(0, 0, 0));
        BuildScope scope;
        praise = v->AddComponent<EncourageText>();
    }
    // Null until a first praise has picked a text.
    GameObject* Shown() const { return praise->textwow.get(); }
    bool AnySoundPlaying() const {
        for (auto* s : sounds)
            if (s->isPlaying()) return true;
        return false;
    }
    GameManager* gm = nullptr;
    EncourageText* praise = nullptr;
    std::vector<AudioSource*> sounds;
};

TEST_F(EncourageTextTest, FromTheTiltCheckTheTextPopsShrinksSoundsAndHidesOnTime) {
    Frames(1);
    ASSERT_EQ(EncourageText::instance, praise);
    // Scalein has to run first because it picks the text that both coroutines then work on.
    // Measured from here, the pop has settled near 0.5 at 0.34 s, the sound starts between 0.54
    // and 0.64 s, the text is shrunk by 0.74 s and hidden by 1.24 s.
    praise->Scalein();
    praise->StartCoroutine(praise->ScaleOut());
    praise->StartCoroutine(praise->SoundOut());
    GameObject* t = Shown();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->activeSelf());
    Seconds(0.34f);
    EXPECT_NEAR(t->transform()->localScale.x, 0.5f, 0.08f);  // elastic ease settling
    EXPECT_FLOAT_EQ(t->transform()->localScale.z, 1.0f) << "only x and y scale";
    Seconds(0.2f);
    EXPECT_FALSE(AnySoundPlaying());
    Seconds(0.1f);  // 0.64 s
    EXPECT_TRUE(t->GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(praise->clipsound.get(), t->GetComponent<AudioSource>());
    Seconds(0.1f);  // 0.74 s
    EXPECT_NEAR(t->transform()->localScale.x, 0.0f, 1e-3f);
    EXPECT_TRUE(t->activeSelf());
    Seconds(0.5f);  // 1.24 s
    EXPECT_FALSE(t->activeSelf());
}

TEST_F(EncourageTextTest, ItsOwnVolumeShowsTheTextThenShrinksAtOnePointThreeFiveAndSoundsAtTwoPointSix) {
    GameObject* train = Mover("Cart1", Vector3(0, 0, -10), "Player");
    // The train spends two frames outside, so that the jump to the origin counts as entering the
    // volume.
    Frames(2);
    train->transform()->SetPosition(Vector3::zero);
    Frames(2);
    GameObject* t = Shown();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->activeSelf());
    // The two frames after the jump already used about 0.03 s, so this ends near 1.28 s, just
    // before the shrink at 1.35 s.
    Seconds(1.25f);
    EXPECT_NEAR(t->transform()->localScale.x, 0.5f, 1e-2f);
    Seconds(0.95f);  // 2.23 s
    EXPECT_FALSE(t->activeSelf());
    EXPECT_FALSE(AnySoundPlaying());
    Seconds(0.45f);  // 2.68 s
    // The text is hidden by now, so its clip plays from a one-shot source instead.
    bool heard = false;
    // The playing source is not one the test holds, so all sources are searched and matched by
    // clip.
    for (AudioSource* s : FindObjectsOfType<AudioSource>())
        heard = heard || (s->clip == t->GetComponent<AudioSource>()->clip && s->isPlaying());
    EXPECT_TRUE(heard);
}

TEST_F(EncourageTextTest, UntaggedCollidersDoNotPraise) {
    // Takes the same path as the train in the test above, only without the Player tag.
    GameObject* other = Mover("Rock", Vector3(0, 0, -10));
    Frames(2);
    other->transform()->SetPosition(Vector3::zero);
    Frames(2);
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(EncourageTextTest, OutsideTheThemesTheLastTextIsReused) {
    Frames(1);
    GameObject* last = gm->encouragementTxt[1].get();
    // With theme 0 selected, Scalein has to keep this text. It was hidden in SetUp, and scaling
    // alone does not show it.
    praise->textwow = last;
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 0);
    praise->Scalein();
    EXPECT_EQ(Shown(), last);
    EXPECT_FALSE(last->activeSelf()) << "not re-shown, only scaled";
}

TEST_F(EncourageTextTest, EveryTextGetsPickedSometimes) {
    Frames(1);
    std::set<GameObject*> seen;
    // If the three texts are equally likely, the chance that 60 picks miss one of them is about 8
    // in 100 billion, so a failure here points to the picking and not to bad luck.
    for (int i = 0; i < 60; ++i) {
        praise->Scalein();
        seen.insert(Shown());
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(EncourageTextTest, WithSoundOffOrNoSourceTheTextShowsSilently) {
    // The setting works in reverse: 1 turns sound off and 0 turns it on.
    PlayerPrefs::SetInt(PrefKeys::soundKey, 1);
    Frames(1);
    praise->Scalein();
    praise->StartCoroutine(praise->SoundOut());
    Seconds(0.7f);
    EXPECT_FALSE(AnySoundPlaying());
    PlayerPrefs::SetInt(PrefKeys::soundKey, 0);
    GameObject* mute = Obj("Mute");
    // Mute has no AudioSource. Assigning it directly and skipping Scalein makes SoundOut work on
    // it, and clipsound has to end up null without an error.
    praise->textwow = mute;
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 0);
    praise->StartCoroutine(praise->SoundOut());
    Seconds(0.7f);
    EXPECT_EQ(praise->clipsound.get(), nullptr);
}

namespace {
int TextsUp(const GameManager& gm) {
    int n = 0;
    // Empty entries are skipped, so the list may hold texts that no longer exist.
    for (const auto& t : gm.encouragementTxt)
        if (t && t->activeSelf()) ++n;
    return n;
}
}  // namespace

TEST_F(EncourageTextTest, AWholeTrainThroughItsVolumeShowsOneTextThatLeavesOnTime) {
    std::vector<GameObject*> cars;
    for (int i = 0; i < 5; ++i)
        cars.push_back(Mover("Cart" + std::to_string(i + 1), Vector3(0, 0, -10), "Player"));
    Frames(2);
    // The cars reach the volume a few frames apart, as a train at speed does.
    GameObject* first = nullptr;
    int most = 0;
    // Six frames are 0.1 s, so the fifth car enters 0.4 s after the first, while the first text is
    // still up. Each later entry has to be ignored: a new pick would change Shown, and a restart
    // would delay the hiding.
    for (GameObject* car : cars) {
        car->transform()->SetPosition(Vector3::zero);
        Frames(6);
        if (!first) first = Shown();
        most = std::max(most, TextsUp(*gm));
        EXPECT_EQ(Shown(), first) << "a later car does not pick another text";
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(most, 1);
    Seconds(2.3f);  // past 2.21 s after the first car
    EXPECT_EQ(TextsUp(*gm), 0) << "nothing is left standing on screen";
}

TEST_F(EncourageTextTest, ANewPraiseReplacesTheOneOnScreenAndKeepsItsFullTime) {
    GameObject* train = Mover("Cart1", Vector3(0, 0, -10), "Player");
    Frames(2);
    train->transform()->SetPosition(Vector3::zero);  // the volume's praise: shrinks from 1.35 s
    Frames(1);
    ASSERT_NE(Shown(), nullptr);
    int most = 0;
    for (int i = 0; i < 70; ++i) {  // to 1.2 s
        Frames(1);
        most = std::max(most, TextsUp(*gm));
    }
    // A tilt check praises through the same praiser.
    praise->Scalein();
    praise->StartCoroutine(praise->ScaleOut());
    praise->StartCoroutine(praise->SoundOut());
    GameObject* second = Shown();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TextsUp(*gm), 1);
    Seconds(0.3f);  // 1.5 s: the first praise's shrink would be under way on it by now
    EXPECT_NEAR(second->transform()->localScale.x, 0.5f, 0.08f);
    Seconds(0.5f);  // 2.0 s: 0.8 s after it showed, shrunk but not yet hidden
    EXPECT_TRUE(second->activeSelf());
    Seconds(0.2f);  // 2.2 s: past its hide at 0.86 s after it showed
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(TextsUp(*gm), 0);
    EXPECT_EQ(most, 1);
}

class WeatherTest : public PresentationFixture {
protected:
    // The train passing through a volume.
    void Pass(GameObject* train, const Vector3& at) {
        // Jumps straight to the place, then gives the volume there three frames to react before
        // the test looks.
        train->transform()->SetPosition(at);
        Frames(3);
    }
};

TEST_F(WeatherTest, RainZonesShareTheLevelsRainAndStartAndStopIt) {
    GameManager* gm = Manager();
    ParticleSystem* rain = System("Rain");
    ParticleSystem* local = System("LocalDrizzle");
    // Despite its name, rainPrefab is used as the live rain in the scene: both zones end up
    // pointing at this very system and not at a copy.
    gm->rainPrefab = rain->gameObject();
    GameObject* startZone = Volume("RainStart", Vector3(0, 0, 10));
    GameObject* stopZone = Volume("RainStop", Vector3(0, 0, 30));
    RainEffect *start = nullptr, *stop = nullptr;
    {
        BuildScope scope;
        start = startZone->AddComponent<RainEffect>();
        // The two zones start differently: this one has a system in slot 0 that must be replaced,
        // the other has an empty list that must gain an entry. The start zone keeps its default
        // mode.
        start->particleeffects = {local};
        stop = stopZone->AddComponent<RainEffect>();
        stop->modetype = ModeType::stoprain;
    }
    GameObject* train = Mover("Cart1", Vector3(0, 0, -10), "Player");
    Frames(2);
    EXPECT_EQ(start->particleeffects[0].get(), rain);
    ASSERT_EQ(stop->particleeffects.size(), 1u);
    EXPECT_EQ(stop->particleeffects[0].get(), rain);
    Pass(train, Vector3(0, 0, 10));
    EXPECT_TRUE(rain->isPlaying());
    EXPECT_FALSE(local->isPlaying()) << "slot 0 was replaced";
    Pass(train, Vector3(0, 0, 30));
    // Checks emission, as what a stop zone has to end is the supply of new drops.
    EXPECT_FALSE(rain->isEmitting());
    Pass(train, Vector3(0, 0, 10));
    EXPECT_TRUE(rain->isEmitting()) << "a start zone entered again restarts it";
}

// Rain and snow dim the sun and take its shadows; clear weather brings both back, over the fade time.
TEST_F(WeatherTest, TheSunDimsAndLosesItsShadowsUnderRainAndSnow) {
    ParticleSystem* rain = System("Rain");
    rain->Stop();
    GameObject* snow = Obj("SnowEffect");
    snow->SetActive(false);
    Light* light = nullptr;
    WeatherLight* weather = nullptr;
    {
        BuildScope scope;
        GameObject* sun = GameObject::Create("Sun");
        light = sun->AddComponent<Light>();
        light->intensity = 1.2f;
        weather = sun->AddComponent<WeatherLight>();
        weather->sun = light;
        weather->rain = rain->gameObject();
        weather->snow = snow;
    }
    // Kept for comparison and for putting back at the end, because the ambient light is a static
    // setting that outlives the test.
    const Color ambient = RenderSettings::ambientLight;
    struct Step {
        const char* what;
        bool raining, snowing;
        float intensity;  // after the fade
        bool shadows;
    };
    // The steps share one light, so each fade starts where the last one ended. Rain gives 1.2 *
    // 0.45 = 0.54 and snow 1.2 * 0.6 = 0.72. With both, the darker 0.54 applies; the factors are
    // not multiplied, which would give 0.324.
    for (const Step& s : {Step{"clear", false, false, 1.2f, true}, Step{"rain", true, false, 1.2f * 0.45f, false},
                          Step{"cleared", false, false, 1.2f, true}, Step{"snow", false, true, 1.2f * 0.6f, false},
                          Step{"rain and snow", true, true, 1.2f * 0.45f, false},
                          Step{"clear again", false, false, 1.2f, true}}) {
        // The weather is signalled in two ways: rain by its particle system playing, snow by its
        // object being active.
        if (s.raining) rain->Play(); else rain->Stop();
        snow->SetActive(s.snowing);
        // Half a second more than the fade, so the values are final when checked.
        Seconds(weather->fadeTime + 0.5f);
        EXPECT_NEAR(light->intensity, s.intensity, 0.01f) << s.what;
        EXPECT_EQ(light->shadows, s.shadows) << s.what;
        // Picks out the overcast rows. The clear rows hold exactly 1.2f, so the comparison is
        // exact.
        if (s.intensity < 1.2f) {
            EXPECT_GT(RenderSettings::ambientLight.r, ambient.r) << s.what << ": the overcast sky lights more evenly";
        } else {
            EXPECT_NEAR(RenderSettings::ambientLight.r, ambient.r, 1e-4f) << s.what;
        }
    }
    // Early in a fade the light is on its way, not switched.
    rain->Play();
    // At a quarter of the time, an even fade from 1.2 to 0.54 would be near 1.04. The bounds of
    // 0.64 and 1.1 accept other curves but reject a jump to either end.
    Seconds(weather->fadeTime * 0.25f);
    EXPECT_GT(light->intensity, 1.2f * 0.45f + 0.1f);
    EXPECT_LT(light->intensity, 1.2f - 0.1f);
    RenderSettings::ambientLight = ambient;
}

TEST_F(WeatherTest, WindOnTheTrainBlowsFromRolldownStartToRollEnd) {
    GameObject* wind = Obj("Wind");
    GameObject* train = Mover("Cart1", Vector3(0, 0, -10), "Player");
    {
        BuildScope scope;
        // The component rides on the train and tells the volumes apart by their object names, so
        // the names given below matter as much as the places.
        train->AddComponent<WindZoneeneable>()->WindZoneEffects = wind;
    }
    Volume("Rolldown_start", Vector3(0, 0, 10));
    Volume("Circle_start", Vector3(0, 0, 20));
    Volume("Roll_end", Vector3(0, 0, 30));
    Frames(2);
    // Obj creates active objects, so the component itself has switched the wind off by now.
    EXPECT_FALSE(wind->activeSelf());
    Pass(train, Vector3(0, 0, 10));
    EXPECT_TRUE(wind->activeSelf());
    Pass(train, Vector3(0, 0, 20));
    EXPECT_TRUE(wind->activeSelf()) << "other names are ignored";
    Pass(train, Vector3(0, 0, 30));
    EXPECT_FALSE(wind->activeSelf());
}

TEST_F(WeatherTest, ParticleTriggerPlaysItsSetSystemsForTheTrainOnly) {
    ParticleSystem* sparks = System("Sparks");
    GameObject* zone = Volume("Fireworks", Vector3(0, 0, 10));
    {
        BuildScope scope;
        // The empty slot comes first on purpose: it has to be skipped without keeping the sparks
        // from playing.
        zone->AddComponent<ParticleTrigger>()->particleeffects = {nullptr, sparks};
    }
    GameObject* rock = Mover("Rock", Vector3(0, 0, -10));
    GameObject* train = Mover("Cart1", Vector3(0, 0, -20), "Player");
    Frames(2);
    // The untagged rock goes first, while nothing has started the sparks yet; the train then
    // enters the same zone.
    Pass(rock, Vector3(0, 0, 10));
    EXPECT_FALSE(sparks->isPlaying());
    Pass(train, Vector3(0, 0, 10));
    EXPECT_TRUE(sparks->isPlaying());
}

// A level and theme choice, and whether the object stays visible. Only level 1 of theme 1 hides
// it; the other rows change the level, the theme or both.
struct FirstLevelCase {
    int level, theme;
    bool shown;
};

class EnableGameobjectStart : public PresentationFixture,
                              public ::testing::WithParamInterface<FirstLevelCase> {};

TEST_P(EnableGameobjectStart, HidesItsObjectOnlyInTheVeryFirstLevel) {
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, GetParam().level);
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, GetParam().theme);
    GameObject* target = Obj("Scenery");
    GameObject* holder = Obj("Enabler");
    {
        BuildScope scope;
        holder->AddComponent<EnableGameobject>()->obj = target;
    }
    Frames(1);
    EXPECT_EQ(target->activeSelf(), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Levels, EnableGameobjectStart,
                         ::testing::Values(FirstLevelCase{1, 1, false}, FirstLevelCase{2, 1, true},
                                           FirstLevelCase{1, 2, true}, FirstLevelCase{1, 3, true},
                                           FirstLevelCase{0, 0, true}));
// clang-format on

TEST_F(PresentationFixture, EnableObjHandsTheViewToTheTiltCameraOnTheChosenCoaster) {
    // Level 1 of theme 1 is the one case that hides the object at the start, so EnableObj has
    // something to show again.
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, 1);
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
    GameManager* gm = Manager();
    GameObject* head = Obj("CoasterHead");
    GameObject* m0 = Obj("Coaster1", Vector3::zero, head->transform());
    GameObject* m1 = Obj("Coaster2", Vector3::zero, head->transform());
    GameObject* hud = Obj("HUD");
    CameraTilt* tilt = nullptr;
    Camera* boardingCam = nullptr;
    EnableGameobject* enabler = nullptr;
    {
        BuildScope scope;
        auto* coasters = head->AddComponent<CurrentCoasterCart>();
        coasters->allCoasters = {m0, m1};
        coasters->SetEnabled(false);
        // Picks the second model, so m1 and not m0 must become the camera's parent and target.
        coasters->shownIndex = 1;
        gm->coasterHead = head;
        tilt = GameObject::Create("TiltCamera")->AddComponent<CameraTilt>();
        GameObject* holder = GameObject::Create("BoardingCam");
        boardingCam = holder->AddComponent<Camera>();
        // Sits on the same object as the boarding camera, which is the camera EnableObj has to
        // turn off.
        enabler = holder->AddComponent<EnableGameobject>();
        enabler->obj = hud;
    }
    Frames(1);
    EXPECT_FALSE(hud->activeSelf());
    enabler->EnableObj();
    EXPECT_FALSE(boardingCam->enabled());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_EQ(tilt->transform()->parent(), m1->transform());
    EXPECT_EQ(tilt->target.get(), m1->transform());
    EXPECT_EQ(tilt->target1.get(), m1->transform());
}

TEST_F(PresentationFixture, TextureOffsetScrollsWithGameTime) {
    GameObject* water = Obj("Water");
    MeshRenderer* r = nullptr;
    {
        BuildScope scope;
        r = water->AddComponent<MeshRenderer>();
        water->AddComponent<TextureOffsetMove>();
    }
    Seconds(2.0f);
    // The offset grows by 0.2 per second, so it is near 0.4 after two seconds. It is compared with
    // the clock itself because time may have passed before this test's two seconds; the lower
    // bound below then makes sure the clock really moved.
    EXPECT_NEAR(r->DrawTextureOffset().x, Time::time * 0.2f, 1e-4f);
    EXPECT_GT(r->DrawTextureOffset().x, 0.35f);
    EXPECT_FLOAT_EQ(r->DrawTextureOffset().y, 0.0f);
}

// Two objects sharing one look: the scrolling one moves its own texture, the other and the look stay put.
TEST_F(PresentationFixture, ScrollingOneRendererLeavesTheOtherSharingItsMaterialStill) {
    auto shared = std::make_shared<Material>();
    // A start that is not zero shows that scrolling adds to the look's own offset: x goes from 0.1
    // to about 0.5, while y stays at 0.05.
    shared->textureOffset = Vector2(0.1f, 0.05f);
    GameObject* river = Obj("River");
    GameObject* pond = Obj("Pond");
    MeshRenderer* scrolled = nullptr;
    MeshRenderer* still = nullptr;
    {
        BuildScope scope;
        scrolled = river->AddComponent<MeshRenderer>();
        still = pond->AddComponent<MeshRenderer>();
        scrolled->material = still->material = shared;
        river->AddComponent<TextureOffsetMove>();
    }
    Seconds(2.0f);
    EXPECT_NEAR(scrolled->DrawTextureOffset().x, 0.1f + Time::time * 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(scrolled->DrawTextureOffset().y, 0.05f);
    // Both renderers still hold the same material, so the scroll has to be kept per renderer.
    // Writing it into the material would move the pond as well.
    EXPECT_FLOAT_EQ(still->DrawTextureOffset().x, 0.1f);
    EXPECT_FLOAT_EQ(still->DrawTextureOffset().y, 0.05f);
    EXPECT_FLOAT_EQ(shared->textureOffset.x, 0.1f);
    EXPECT_FLOAT_EQ(shared->textureOffset.y, 0.05f);
}

TEST_F(PresentationFixture, RotateAndReverseRotateSpinOppositeWaysAboutTheirOwnZ) {
    GameObject* a = Obj("Fan");
    GameObject* b = Obj("FanBack");
    {
        BuildScope scope;
        a->AddComponent<Rotate>();
        b->AddComponent<ReverseRotate>();
        // Tipped by 90 degrees about x, so that an object's own z no longer matches its parent's.
        // A spin about the wrong axis would then give a different rotation.
        a->transform()->localRotation = Quaternion::Euler(90, 0, 0);
        b->transform()->localRotation = Quaternion::Euler(90, 0, 0);
    }
    // Half a second at 80 degrees per second makes 40. In the expected values the spin is
    // multiplied on the right, which applies it about the object's own z.
    Seconds(0.5f);
    EXPECT_QUAT_SAME_ROTATION(a->transform()->localRotation,
                              Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 0, 40), 0.2f);
    EXPECT_QUAT_SAME_ROTATION(b->transform()->localRotation,
                              Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 0, -40), 0.2f);
}
