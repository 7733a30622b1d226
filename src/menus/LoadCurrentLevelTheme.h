#pragma once
// A theme-2 level tile that goes to coaster selection through the loading screen; it records the level
// only in LevelThemeMountain's static, not in the preference store.
#include <memory>

#include "platform/core/Behaviour.h"

class AudioClip;

class LoadCurrentLevelTheme : public Behaviour {
public:
    int currentLevel = 1;  // 1-based
    std::shared_ptr<AudioClip> btnSound;

    LoadCurrentLevelTheme();

    void OnMouseDown() override;
    void LoadNext();

protected:
    void Start() override;
};
