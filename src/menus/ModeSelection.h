#pragma once
// The theme selection panel of "LevelSelection": one button per theme, locked themes marked by a lock
// image, and the way back to the menu.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class AudioClip;
class GameObject;
class Text;

class ModeSelection : public Behaviour {
public:
    std::vector<Ref<GameObject>> lockimages;  // lock of theme t is entry t − 1
    Ref<GameObject> newtheme;                 // level panels of themes 1, 2, 3
    Ref<GameObject> mountaintheme;
    Ref<GameObject> parktheme;
    Ref<GameObject> modeselection;  // this theme selection panel
    Ref<Text> totalCoinsTxt;
    std::shared_ptr<AudioClip> btnSound;

    ModeSelection();

    // Hides the lock of every theme up to "Unlock_Theme".
    void CheckLevels();
    // Theme button: opens theme `themeno`'s level panel unless the theme is still locked.
    void SelectLevel(int themeno);
    void LoadOnBack();

    // The level panel of theme 1..3; null for any other theme.
    GameObject* PanelOf(int theme) const;

protected:
    void Start() override;
    void Update() override;
};
