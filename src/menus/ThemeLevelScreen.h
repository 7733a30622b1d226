#pragma once
// What the three themes' level screens share: ten level tiles in a strip with their lock overlays,
// paging through the strip, the coin balance and the way back to the theme selection. Each theme's
// screen is a subclass with its own statics.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class AudioClip;
class GameObject;
class Text;

class ThemeLevelScreen : public Behaviour {
public:
    static constexpr int kTilesPerPage = 3;
    static constexpr int kLastPage = 4;

    std::vector<Ref<GameObject>> levels;   // tile of level i + 1 (carries LoadCurrentLevel and a BoxCollider)
    std::vector<Ref<GameObject>> levelsL;  // lock overlay over tile i
    Ref<GameObject> allLevels;             // the tile strip, scrolled by the paging buttons
    Ref<Text> totalCoinsTxt;
    std::shared_ptr<AudioClip> btnSound;
    Ref<GameObject> modeselection;  // theme selection panel, shown again on back
    Ref<GameObject> parktheme;      // theme panels, hidden on back
    Ref<GameObject> mountaintheme;
    Ref<GameObject> newtheme;  // hidden on back by the theme-1 screen only

    // Strip scrolling: the strip's local x for page p is stripOrigin.x − tileSpacing × first tile shown,
    // where the first tile is 3p but never past the last `tilesInView` tiles. World units.
    float tileSpacing = 3.0f;
    int tilesInView = 4;
    Vector3 stripOrigin = Vector3::zero;

    int page = 0;  // 0..4; only the strip's scroll follows it

    int theme() const { return theme_; }

    // Unlocks the tiles of levels 1 to the theme's unlock count.
    void CheckLocks();
    // Back button: click, fade out, then LoadOnBack after the screen's delay.
    void LoadMenu();
    void LoadOnBack();
    void MoreGames();
    void nextLevels();
    void preLevels();

    // The local x the strip scrolls to on page p.
    float StripXForPage(int p) const;

protected:
    ThemeLevelScreen(int theme, float backDelay);
    void Start() override;
    void Update() override;

private:
    void ScrollToPage();

    int theme_;
    float backDelay_;  // s
};
