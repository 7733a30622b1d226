// The settings screen: the sound faces and key, the menu music, quality levels and the way back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "level/PrefKeys.h"
#include "menus/MarlowindGame_Settings.h"
#include "menus/MenuTestFixture.h"
#include "platform/audio/AudioSource.h"

namespace {

// Shared access to the settings screen and to the menu music, whose mute state has to follow the
// sound key.
class SettingsTest : public MenuTestFixture {
protected:
    MarlowindGame_Settings* settings() const { return MarlowindGame_Settings::_instance; }
    static AudioSource* Music() {
        GameObject* m = GameObject::Find("MenuSoundBg");
        // Returns null when there is no music object, so callers must check the result before
        // using it.
        return m ? m->GetComponent<AudioSource>() : nullptr;
    }
};

struct FacesCase {
    int soundKey;
    bool onShown, offShown;
};
class SettingsFacesTest : public SettingsTest, public ::testing::WithParamInterface<FacesCase> {};

// The visible face names what a tap will do, not the present state. With soundKey 0 the sound is
// on, so music_Off is shown.
TEST_P(SettingsFacesTest, CheckButtonsShowsTheFaceOfTheOtherState) {
    PlayerPrefs::SetInt(PrefKeys::soundKey, GetParam().soundKey);
    Open("Settings");
    ASSERT_NE(settings(), nullptr);
    EXPECT_EQ(IsActive("music_On"), GetParam().onShown);
    EXPECT_EQ(IsActive("music_Off"), GetParam().offShown);
}

INSTANTIATE_TEST_SUITE_P(SoundKey, SettingsFacesTest,
                         ::testing::Values(FacesCase{0, false, true},  // sound on: offer to turn it off
                                           FacesCase{1, true, false}));

TEST_F(SettingsTest, SoundFacesWriteTheKeyAndMuteTheMenuMusic) {
    Open("Settings");
    // Fatal, because the lines that follow dereference the music. It is looked up again for each
    // check and no pointer is kept.
    ASSERT_NE(Music(), nullptr) << "settings keeps the menu music";
    ASSERT_FALSE(Music()->mute);
    ASSERT_TRUE(input().Tap("music_Off"));
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::soundKey), 1);
    EXPECT_TRUE(IsActive("music_On"));
    EXPECT_FALSE(IsActive("music_Off"));
    EXPECT_TRUE(Music()->mute);

    // The way back starts from the face that the first tap revealed, so this also shows that the
    // newly shown face can be tapped.
    ASSERT_TRUE(input().Tap("music_On"));
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::soundKey), 0);
    EXPECT_FALSE(IsActive("music_On"));
    EXPECT_TRUE(IsActive("music_Off"));
    EXPECT_FALSE(Music()->mute);
}

TEST_F(SettingsTest, ButtonsAreSilentWithSoundOff) {
    // The silent half comes first. In the other order, the click from the audible half could still
    // be playing when silence is checked.
    PlayerPrefs::SetInt(PrefKeys::soundKey, 1);
    Open("Settings");
    ASSERT_TRUE(input().Tap("OnHigh"));
    Frames(1);
    EXPECT_FALSE(ClickPlaying());
    // The key changes while the screen stays open, so the screen must look at it for each click
    // and not just when it opens.
    PlayerPrefs::SetInt(PrefKeys::soundKey, 0);
    ASSERT_TRUE(input().Tap("OnLow"));
    Frames(1);
    EXPECT_TRUE(ClickPlaying());
}

struct QualityCase {
    const char* button;
    int level;
};
class SettingsQualityTest : public SettingsTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(SettingsQualityTest, ButtonSetsTheQualityLevelAndMarksIt) {
    // No button sets level 0, so the level found after the tap must come from the tap.
    QualitySettings::SetQualityLevel(0);
    Open("Settings");
    ASSERT_TRUE(input().Tap(GetParam().button));
    Frames(2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), GetParam().level);
    GameObject* marker = GameObject::Find("QualityMarker");
    ASSERT_NE(marker, nullptr);
    // The marker is attached to the chosen button, so its parent's name tells which quality is
    // marked.
    EXPECT_EQ(marker->transform()->parent()->gameObject()->name, GetParam().button);
    EXPECT_FALSE(PlayerPrefs::HasKey("quality")) << "the level is not stored";
}

// The choice survives a restart: the store file is closed and opened again, the engine starts at its
// default level and reads the kept one.
TEST_P(SettingsQualityTest, ChoiceIsKeptAndReadAtTheNextStart) {
    // The process id in the name keeps test runs that happen at the same time from sharing a file.
    // Rows in one process do share the name, which is why the file is removed both before and
    // after.
    const auto file = std::filesystem::path(::testing::TempDir()) /
                      ("coaster_quality_" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    QualitySettings::SetQualityLevel(0);
    Open("Settings");
    ASSERT_TRUE(input().Tap(GetParam().button));
    Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::cdQuality), GetParam().level);

    // Closing the store before the engine level is reset means the value applied below has to come
    // from the reopened file.
    PlayerPrefs::Close();
    QualitySettings::SetQualityLevel(3);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    MarlowindGame_Settings::ApplySavedQuality();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), GetParam().level);
    // Moves the store off the file before the file is deleted.
    PlayerPrefs::UseMemoryOnly();
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Levels, SettingsQualityTest,
                         ::testing::Values(QualityCase{"OnLow", 2}, QualityCase{"OnMedium", 3},
                                           QualityCase{"OnHigh", 4}));

// What the store may hold when the game starts; only a level a button offers is applied.
TEST_F(SettingsTest, KeptQualityOutsideTheButtonsLeavesTheDefault) {
    // A row writes the store through its own function, because one row writes nothing and another
    // writes text where a number is expected.
    struct Kept {
        const char* what;
        std::function<void()> write;
        int expected;  // with the engine at 3 before the read
    };
    const Kept table[] = {
        {"nothing kept", [] {}, 3},
        {"low", [] { PlayerPrefs::SetInt(PrefKeys::cdQuality, 2); }, 2},
        {"high", [] { PlayerPrefs::SetInt(PrefKeys::cdQuality, 4); }, 4},
        {"below low", [] { PlayerPrefs::SetInt(PrefKeys::cdQuality, 0); }, 3},
        {"above high", [] { PlayerPrefs::SetInt(PrefKeys::cdQuality, 9); }, 3},
        {"text", [] { PlayerPrefs::SetString(PrefKeys::cdQuality, "ultra"); }, 3},
    };
    for (const Kept& k : table) {
        // Clears what the previous row left behind; otherwise the row that writes nothing would
        // see an old value.
        PlayerPrefs::DeleteKey(PrefKeys::cdQuality);
        k.write();
        // ApplySavedQuality leaves the level alone when the kept value is not 2, 3 or 4. Starting
        // from 3 each time makes a refused 0 or 9 visible as an unchanged 3.
        QualitySettings::SetQualityLevel(3);
        MarlowindGame_Settings::ApplySavedQuality();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), k.expected) << k.what;
    }
}

TEST_F(SettingsTest, BackWaitsForTheFadeAndHomeGoesAtOnce) {
    Open("Settings");
    ASSERT_TRUE(input().Tap("LoadBack"));
    Frames(1);
    // One frame plus 0.2 s stays below the 0.25 s wait, so the settings screen must still be
    // active here.
    Seconds(0.2f);
    EXPECT_EQ(Active(), "Settings") << "0.25 s of fade first";
    EXPECT_TRUE(RunUntilScene("Menu", 5));

    Open("Settings");
    ASSERT_TRUE(input().Tap("LoadHome"));
    EXPECT_TRUE(RunUntilScene("Menu", 2));
}

// The same rule as on the menu: Escape must not leave the screen, even after 30 frames.
TEST_F(SettingsTest, BackKeyDoesNothing) {
    Open("Settings");
    input().TapKey(KeyCode::Escape);
    Frames(30);
    EXPECT_EQ(Active(), "Settings");
}

}  // namespace
