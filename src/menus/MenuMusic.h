#pragma once
// The menu music on "MenuSoundBg": one looping source kept across the menu screens, so going from the
// menu to settings and back does not restart the tune. Each menu scene's builder calls Ensure(); the
// first scene loaded without that call (a level, the loading screen) ends the music.
#include "platform/core/Behaviour.h"

class GameObject;

class MenuMusic : public Behaviour {
public:
    static constexpr const char* kObjectName = "MenuSoundBg";
    static constexpr const char* kClipName = "MenuMusic";

    // The music object, made (and started) when the run has none yet; claims the scene being built.
    static GameObject* Ensure();

    MenuMusic();
    ~MenuMusic() override;

protected:
    void Awake() override;

private:
    int sceneLoadedId_ = 0;
    static inline int claimedScene_ = 0;  // handle of the last scene that asked for the music
};
