#pragma once
// Every key the game keeps in the preference store, spelt once. Absent int keys read 0, absent text keys
// read empty; text flags count as set only when they hold the exact word ("unlock", "lock", "true").
#include <array>
#include <string_view>

namespace PrefKeys {

// Progress.
inline constexpr const char* totalMoney = "totalMoney";        // int: coin balance
inline constexpr const char* SelectTheme = "SelectTheme";      // int: current theme 1..3
inline constexpr const char* selectedLevel = "selectedLevel";  // int: level to play, 1-based
inline constexpr const char* Unlock_Theme = "Unlock_Theme";    // int: highest playable theme
inline constexpr const char* unlockLevels = "unlockLevels";    // int: playable levels of theme 1
inline constexpr const char* unlockLevelsMountain = "unlockLevelsMountain";  // int: theme 2
inline constexpr const char* unlockLevelspark = "unlockLevelspark";          // int: theme 3
inline constexpr const char* Intro = "Intro";                                // int: theme intros seen, 0..3

// Coaster ownership, text "unlock" when owned.
inline constexpr std::array<const char*, 8> coasters = {"coaster1", "coaster2", "coaster3", "coaster4",
                                                        "coaster5", "coaster6", "coaster7", "coaster8"};
inline constexpr const char* coaster1 = "coaster1";
inline constexpr const char* coaster2 = "coaster2";

// Park attractions, int 1 when built.
inline constexpr const char* Jintwheel = "Jintwheel";
inline constexpr const char* Ferriswheel = "Ferriswheel";
inline constexpr const char* Train = "Train";
inline constexpr const char* Roll = "Roll";
inline constexpr const char* RolateSwing = "RolateSwing";
inline constexpr const char* PetsRing = "PetsRing";
inline constexpr const char* Foun = "Foun";
inline constexpr const char* WaterHouse = "WaterHouse";
inline constexpr std::array<const char*, 8> attractions = {Jintwheel,   Ferriswheel, Train, Roll,
                                                           RolateSwing, PetsRing,    Foun,  WaterHouse};

// Park income.
inline constexpr const char* MoneyIncrement = "MoneyIncrement";        // int: coins per income period
inline constexpr const char* StartGenerating = "StartGenerating";      // int: 1 = income on
inline constexpr const char* GameObjectEnabled = "GameObjectEnabled";  // int: 1 = park visited

// Daily bonus: "Day_1".."Day_7" (0 not claimed, 2 claimed), day of month of the last claim, coin count.
inline constexpr std::array<const char*, 7> days = {"Day_1", "Day_2", "Day_3", "Day_4",
                                                    "Day_5", "Day_6", "Day_7"};
inline constexpr const char* LastDate = "LastDate";
inline constexpr const char* Coins = "Coins";

// One-time rewards, text "true" once paid.
inline constexpr const char* fbreward = "fbreward";
inline constexpr const char* ytreward = "ytreward";
inline constexpr const char* sharereward = "sharereward";
inline constexpr const char* Isfreegift = "Isfreegift";

// Settings.
inline constexpr const char* soundKey = "soundKey";  // int: 0 = sound on, 1 = off
// int: the graphics quality level last picked in settings (2 low, 3 medium, 4 high); absent until picked.
inline constexpr const char* cdQuality = "cd.quality";

// Read only: nothing writes it.
inline constexpr const char* totalScore = "totalScore";

// Text flag words.
inline constexpr const char* kUnlock = "unlock";
inline constexpr const char* kLock = "lock";
inline constexpr const char* kTrue = "true";

// The unlock-count key of theme 1..3; null for any other theme.
inline constexpr const char* UnlockKeyForTheme(int theme) {
    switch (theme) {
        case 1:
            return unlockLevels;
        case 2:
            return unlockLevelsMountain;
        case 3:
            return unlockLevelspark;
        default:
            return nullptr;
    }
}

}  // namespace PrefKeys
