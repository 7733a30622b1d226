#pragma once
// A level tile of a theme's level screen: tapping it picks the level and opens coaster selection. It
// starts disabled (with its box collider) and its screen's CheckLocks enables it once the level is
// playable.
#include <memory>

#include "platform/core/Behaviour.h"

class AudioClip;

class LoadCurrentLevel : public Behaviour {
public:
    int currentLevel = 1;  // the tile's level number, 1-based within the theme
    std::shared_ptr<AudioClip> btnSound;

    LoadCurrentLevel();

    void OnMouseDown() override;
    // The loading-screen road to coaster selection.
    void LoadNext();

protected:
    void Start() override;
};
