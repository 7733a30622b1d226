#pragma once
// Pieces the screen scenes between levels share: their camera, canvas and backdrop (titles, buttons and
// the palette are the game's shared UI).
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "ui/GameUI.h"

class Button;
class GameObject;
class Text;
class Texture;
class Transform;

namespace FlowSceneUI {

// Menu cameras keep the width a 16:9 window shows on taller windows; a level's cameras keep a square's
// width, enough to see the train and the track beside it without stretching the picture.
inline constexpr float kMenuViewAspect = 16.0f / 9.0f;
inline constexpr float kRideViewAspect = 1.0f;

// The shared palette and pieces, with this family's tones under their short names.
using GameUI::CreateButton;
using GameUI::CreateTitle;
using GameUI::kBackdropTop;
using GameUI::kGold;
using GameUI::kGreen;
using GameUI::kRed;
using GameUI::RoundSprite;
inline constexpr Color kPanel = GameUI::kScreenPanel;
inline constexpr Color kBlue = GameUI::kSteelBlue;
inline constexpr Color kPurple = GameUI::kSoftPurple;

// The name of theme 1..3 as the screens show it; the game's name for any other value.
const char* ThemeName(int theme);

// The scene's camera, tagged "MainCamera" (click sounds play at its position).
GameObject* CreateMainCamera(const Color& background);
// A canvas with a full-screen backdrop; returns the canvas's transform.
Transform* CreateScreenCanvas(const std::string& name, const Color& backdrop);
// The object named "BgFadeObj" the screens fade through when they leave.
GameObject* CreateFadeObject(Transform* canvas);

}  // namespace FlowSceneUI
