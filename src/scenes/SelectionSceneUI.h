#pragma once
// Drawing pieces of the two selection scenes: rounded panels and buttons, a padlock sprite, and 3D
// meshes for level tiles, their numbers and padlocks.
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "scenes/FlowSceneUI.h"
#include "scenes/MenuSceneUI.h"

class Button;
class Image;
class Mesh;
class Text;
class Texture;
class Transform;

namespace SelectionSceneUI {

// Rounded sprites and labels are the menus' own.
using FlowSceneUI::RoundSprite;
using MenuSceneUI::Label;

// A white padlock on a transparent ground.
std::shared_ptr<Texture> PadlockSprite();
// A white coin with a darker rim.
std::shared_ptr<Texture> CoinSprite();

// A rounded panel; the selection screens' corners are a little tighter than the menu's.
inline Image* Panel(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
                    const Vector2& size, const Color& color, float radius = 36.0f) {
    return MenuSceneUI::Panel(name, parent, anchor, pos, size, color, radius);
}
// A rounded button with a bold white label.
Button* PillButton(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
                   const Vector2& size, const Color& color, const std::string& label, int fontSize = 52);
// A coin icon and a number beside it in a dark pill; returns the number's text.
Text* CoinCounter(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos);

// A tile slab (width × height × depth) with bevelled front, its front face at z = −depth / 2.
std::shared_ptr<Mesh> TileMesh(const Color& face, const Color& rim);
// Seven-segment digits of `number` centred at the origin in the XY plane, facing −Z, `height` tall.
std::shared_ptr<Mesh> NumberMesh(int number, float height, const Color& color);
// A padlock about one unit tall facing −Z.
std::shared_ptr<Mesh> PadlockMesh(const Color& body, const Color& shackle);

}  // namespace SelectionSceneUI
