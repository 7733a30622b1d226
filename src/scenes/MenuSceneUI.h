#pragma once
// Look and pieces shared by the menu, settings, splash and intro scenes: rounded panels and buttons, the
// coin badge, the sky and ground, and a track piece built along a centre line.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "scenes/FlowSceneUI.h"

class Behaviour;
class Button;
class GameObject;
class Image;
class Text;
class Texture;
class Transform;

namespace MenuSceneUI {

// The shared palette, with this family's tones under their short names.
using GameUI::kBlue;
using GameUI::kGold;
using GameUI::kGoldDark;
using GameUI::kGrey;
using GameUI::kInk;
using GameUI::kNight;
using GameUI::kOrange;
using GameUI::kPink;
using GameUI::kPurple;
using GameUI::kRed;
using GameUI::kTeal;
inline constexpr Color kPanel = GameUI::kMenuPanel;
inline constexpr Color kGreen = GameUI::kMenuGreen;
using FlowSceneUI::RoundSprite;
// White, opaque at the left edge fading to clear at the right.
std::shared_ptr<Texture> FadeRightSprite();
// White, opaque at the top fading to clear at the bottom.
std::shared_ptr<Texture> FadeDownSprite();
// A white disc with a soft rim.
std::shared_ptr<Texture> DiscSprite();

Image* Panel(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
             const Vector2& size, const Color& color, float radius = 40.0f);
Text* Label(const std::string& name, Transform* parent, const std::string& text, int size,
            const Vector2& anchor, const Vector2& pos, const Vector2& box, const Color& color = Color::white,
            bool bold = true);
// Text with a soft drop shadow: an object `name` holding "Shadow" and "Text" (returned).
Text* ShadowLabel(const std::string& name, Transform* parent, const std::string& text, int size,
                  const Vector2& anchor, const Vector2& pos, const Vector2& box, const Color& color);
// A pill button with a darker lip under it; its object carries `name`.
Button* PillButton(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
                   const Vector2& size, const Color& color, const std::string& label, int fontSize = 52);
// Taps call `target`'s method by name, after the click sound when `click`.
void Bind(Button* button, Behaviour* target, const std::string& method, bool click);
// A gold coin drawn from discs.
GameObject* CoinIcon(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
                     float diameter);
// A full-screen dimmer that takes taps (so the page above it is modal).
Image* Dimmer(Transform* parent, float alpha = 0.65f);

// Daylight sky, fog and a sun.
void DaylightScene();
// A grass ground patch centred on the origin; flat within `flatRadius` metres.
GameObject* Ground(float size, float flatRadius);
// The same with its own height (metres) at (x, z).
GameObject* Ground(float size, std::function<float(float, float)> height);
// Rails, spine, ties and supports along a centre line (world metres); closed joins the last point to the
// first.
GameObject* TrackPiece(const std::string& name, const std::vector<Vector3>& centre, bool closed,
                       const Color& rail = Color::FromHex(0xE63946));
// A camera tagged "MainCamera".
GameObject* SceneCamera(float fieldOfView = 55.0f);

}  // namespace MenuSceneUI
