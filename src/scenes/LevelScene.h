#pragma once
// The level scenes ("InGame1", "InGame2", "InGame"): one builder shared by the three themes. It creates
// the controller and the scene's well-known objects, reads the level's content file (the controller
// creates the content objects at Start), runs every registered scene part in order, then wires the
// controller from the refs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "track/SimpleTransform.h"

struct Scene;
struct LevelContent;
class GameManager;
class MarlowindTimer;
class CrashPopupHandler;
class SpeedControl;
class Canvas;
class Text;

namespace TarWhistle::Track {
class TrackCart;
}  // namespace TarWhistle::Track

// Names of the level scene's own controls (input scripts and the autoplay driver tap them by name).
namespace LevelHud {
inline constexpr const char* pauseButton = "pauseBtn";     // on the HUD: PauseGame
inline constexpr const char* cameraButton = "camBtn";      // on the HUD: ChangeCam
inline constexpr const char* timer = "Timer";              // carries MarlowindTimer; its text is "TimerText"
inline constexpr const char* pausePage = "PausePage";      // "playBtn", "retryBtn", "homeBtn", "closePause",
                                                           // "SOUNDON", "SOUNDOFF" under "Panel"
inline constexpr const char* aiHelpPopUp = "aiHelpPopUp";  // its OK button is "closeAiHelp"
}  // namespace LevelHud

// The objects every part of a level scene may fill or use. Parts fill what they own and read the rest;
// anything not named here goes into `named`.
struct LevelSceneRefs {
    int theme = 1;  // 1, 2 or 3
    int level = 0;  // the level number read at build time ("selectedLevel"; 0 on a fresh install)

    GameManager* gameManager = nullptr;  // on the object "GameManager"
    GameObject* canvas = nullptr;        // root UI canvas ("Canvas"), carries Canvas
    GameObject* HUD = nullptr;           // in-level controls, under the canvas
    GameObject* pausePage = nullptr;     // with "closePause", "playBtn", "homeBtn", "retryBtn"
    GameObject* timer = nullptr;         // carries MarlowindTimer
    MarlowindTimer* marlowindTimer = nullptr;
    Text* timerText = nullptr;

    // Banners: FLOW creates the objects (inactive); DRIVE adds CrashPopupHandler and fills the slots.
    GameObject* crashPopup = nullptr;
    GameObject* timeoutPopup = nullptr;
    CrashPopupHandler* crashPopupHandler = nullptr;
    CrashPopupHandler* timeoutpopup = nullptr;

    // Lesson and prompt objects (inactive at start).
    GameObject* aiHelpPopUp = nullptr;
    GameObject* okBtn = nullptr;
    GameObject* handStopAnimation = nullptr;
    GameObject* trackSwitchHandAnim = nullptr;
    GameObject* ShowTiltpop = nullptr;
    GameObject* RightTilt_Help = nullptr;
    GameObject* LeftTilt_Help = nullptr;

    // Cameras: the main camera object (tagged "MainCamera") carries the opening camera; the cart camera
    // rig and the driver camera (tagged "driverCam") are PRESENTATION's.
    GameObject* maincamera = nullptr;
    GameObject* cartcamera = nullptr;
    GameObject* driverCam = nullptr;

    // The train: DRIVE builds it.
    GameObject* trainRoot = nullptr;
    std::vector<TarWhistle::Track::TrackCart*> carts;  // lead cart first
    SpeedControl* speedControl = nullptr;              // on the object "Control"
    GameObject* coasterHead = nullptr;

    // Effects: PRESENTATION's.
    GameObject* snowparticle = nullptr;
    GameObject* rainPrefab = nullptr;
    std::vector<GameObject*> encouragementTxt;

    // The level content the controller will create at Start ("level3n"; empty when the theme has none),
    // whether its file loaded, and the world pose where its main track starts: the train is built there.
    std::string contentName;
    bool contentValid = false;
    std::shared_ptr<const LevelContent> content;  // the one reading of the file, shared by every part
    // That reading when the file loaded (read here on first use for refs a builder did not fill).
    const LevelContent* Content();
    TarWhistle::Track::SimpleTransform trackStart;
    // Parent of scene-level props (not the level content, which has its own root).
    GameObject* contentRoot = nullptr;

    // Calls that need the scene's objects awake (colliders with shapes, e.g. Physics::IgnoreCollision):
    // run in order once every object the builder and the parts made is awake, before any Start.
    std::vector<std::function<void()>> afterAwake;

    // Anything else by name.
    std::map<std::string, GameObject*> named;
    GameObject* Named(const std::string& name) const {
        auto it = named.find(name);
        return it == named.end() ? nullptr : it->second;
    }
};

using LevelScenePart = std::function<void(LevelSceneRefs&)>;

// Adds a part to every level scene; parts run in ascending order (ties in the order added). A part
// added again under the same name replaces the earlier one.
void AddLevelScenePart(std::string name, int order, LevelScenePart build);
void RemoveLevelScenePart(const std::string& name);
std::vector<std::string> LevelScenePartNames();

// Builds a level scene for a theme (1, 2, 3); runs inside the scene load's build scope.
void BuildLevelScene(Scene& scene, int theme);
// The scene name of a theme's level scene, empty for other themes.
std::string LevelSceneName(int theme);
// Registers "InGame1" (6), "InGame2" (7) and "InGame" (8).
void RegisterLevelScenes();
