#pragma once
// The game's one palette and the UI pieces every screen shares (menus, result screens, the level's
// HUD): rounded sprites, titles and labelled buttons. Below the scene builders, so screens in any game
// folder can use them.
#include <memory>
#include <string>

#include "platform/math/Math.h"

class Button;
class Text;
class Texture;
class Transform;

namespace GameUI {

// One gold for every screen: coins, titles, balances and progress bars read as the same gold.
inline constexpr Color kGold = Color::FromHex(0xFAC421);
inline constexpr Color kGoldDark = Color::FromHex(0xC98A00);
inline constexpr Color kRed = Color::FromHex(0xE63946);
inline constexpr Color kOrange = Color::FromHex(0xFB8500);
inline constexpr Color kPink = Color::FromHex(0xFF006E);
inline constexpr Color kTeal = Color::FromHex(0x06A77D);
inline constexpr Color kGrey = Color::FromHex(0x6C757D);
inline constexpr Color kNight = Color::FromHex(0x0B132B);
// Tones by where they sit: bright ones over the level's sky, calmer ones on the screens between levels.
inline constexpr Color kInk = Color::FromHex(0x14213D);          // dark text and outlines on menus
inline constexpr Color kHudInk = Color::FromHex(0x1B263B);       // the level's HUD
inline constexpr Color kMenuPanel = Color::FromHex(0x1C2E4A);    // menu panels
inline constexpr Color kHudPanel = Color::FromHex(0x24385B);     // HUD panels
inline constexpr Color kScreenPanel = Color::FromHex(0x264A73);  // result and flow screens' panels
inline constexpr Color kBackdropTop = Color::FromHex(0x1D3557);  // flow screens' backdrop
inline constexpr Color kGreen = Color::FromHex(0x3BB273);        // go and claim buttons
inline constexpr Color kMenuGreen = Color::FromHex(0x2DC653);    // the menu's play button
inline constexpr Color kCardGreen = Color::FromHex(0x2DB46A);    // the selection cards
inline constexpr Color kBlue = Color::FromHex(0x3A86FF);
inline constexpr Color kSteelBlue = Color::FromHex(0x457B9D);    // back buttons on flow screens
inline constexpr Color kPurple = Color::FromHex(0x8338EC);
inline constexpr Color kSoftPurple = Color::FromHex(0x7B5EA7);   // headers on flow screens

// A white rounded rectangle drawn for one element size (canvas units), so its corners stay round however
// wide the element is (an image stretches its sprite to its rect). Made at a quarter of the canvas size,
// with a soft edge; kept per size.
std::shared_ptr<Texture> RoundSprite(const Vector2& size, float radius);
// Big centred text near the top.
Text* CreateTitle(Transform* parent, const std::string& text, const Color& color = Color::white);
// A pill: a labelled button with fully rounded ends and bold white text; its object carries `name`.
Button* RoundButton(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& pos,
                    const Vector2& size, const Color& color, const std::string& label, int fontSize = 48);
// A labelled button; its object carries `name`.
Button* CreateButton(Transform* parent, const std::string& name, const std::string& label,
                     const Vector2& position, const Color& color, const Vector2& size = {360, 120});

}  // namespace GameUI
