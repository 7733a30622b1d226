#pragma once
// The ride statistics' own UI: the G-meter on the level HUD (a setting, off by default), its switch on
// the settings screen, the statistics panel of the result screens and the best time on level tiles.
#include <string>
#include <vector>

class GameObject;
class Transform;

namespace RideStatsUI {

inline constexpr const char* kGMeterKey = "cd.gmeter";  // int: 1 shows the G-meter while riding

bool GMeterOn();

// Adds the recorder (and the G-meter when it is on) to every level scene.
void RegisterLevelScenePart();
// The G-meter's on/off switch, a row of the settings panel at `y` below its top.
void AddGMeterSwitch(Transform* settingsPanel, float y);
// The finished ride's figures on a result screen; nothing when no ride was recorded.
void AddStatisticsPanel(Transform* canvas, bool completeScreen);
// "Best 1:02.35" for a level tile, or nothing when the level has no completed ride.
std::string BestTimeLabel(int theme, int level);
// A label under each of a theme's 3D level tiles (tile i is level i + 1) with its best time, following the
// tile on screen as the strip pages; tiles without a completed ride get none.
void AddTileBestTimes(Transform* canvas, int theme, const std::vector<GameObject*>& tiles);

}  // namespace RideStatsUI
