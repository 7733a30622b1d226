#pragma once
// The player's sound switch: "soundKey" 0 means sound on, any other value off.
#include "level/PrefKeys.h"
#include "platform/prefs/PlayerPrefs.h"

struct SoundSetting {
    static bool IsOn() { return PlayerPrefs::GetInt(PrefKeys::soundKey) == 0; }
};
