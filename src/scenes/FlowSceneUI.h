#pragma once
// Pieces the screen scenes between levels share: their camera, canvas, backdrop, title and buttons.
#include <memory>
#include <string>

#include "platform/math/Math.h"

class Button;
class GameObject;
class Text;
class Texture;
class Transform;

namespace FlowSceneUI {

inline constexpr Color kBackdropTop = Color::FromHex(0x1D3557);
inline constexpr Color kPanel = Color::FromHex(0x264A73);
inline constexpr Color kGold = Color::FromHex(0xF4C542);
inline constexpr Color kGreen = Color::FromHex(0x3BB273);
inline constexpr Color kRed = Color::FromHex(0xE63946);
inline constexpr Color kBlue = Color::FromHex(0x457B9D);
inline constexpr Color kPurple = Color::FromHex(0x7B5EA7);

// A white rounded rectangle drawn for one element size (canvas units), so its corners stay round however
// wide the element is (an image stretches its sprite to its rect). Made at a quarter of the canvas size,
// with a soft edge; kept per size.
std::shared_ptr<Texture> RoundSprite(const Vector2& size, float radius);

// The name of theme 1..3 as the screens show it; the game's name for any other value.
const char* ThemeName(int theme);

// The scene's camera, tagged "MainCamera" (click sounds play at its position).
GameObject* CreateMainCamera(const Color& background);
// A canvas with a full-screen backdrop; returns the canvas's transform.
Transform* CreateScreenCanvas(const std::string& name, const Color& backdrop);
// The object named "BgFadeObj" the screens fade through when they leave.
GameObject* CreateFadeObject(Transform* canvas);
// Big centred text near the top.
Text* CreateTitle(Transform* parent, const std::string& text, const Color& color = Color::white);
// A labelled button; its object carries `name`.
Button* CreateButton(Transform* parent, const std::string& name, const std::string& label,
                     const Vector2& position, const Color& color, const Vector2& size = {360, 120});

}  // namespace FlowSceneUI
