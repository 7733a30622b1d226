#pragma once
// The level scene's train and HUD driving controls, built as one part of the level scene. The pause
// and camera buttons are the level scene's own.
struct LevelSceneRefs;

// Names of the driving controls on the HUD (input scripts and the autoplay driver press them by name).
namespace DriveHud {
inline constexpr const char* accelerator = "AccelButton";  // held: raises the throttle
inline constexpr const char* brake = "BrakeButton";
inline constexpr const char* switchButton = "SwitchButton";
inline constexpr const char* throttle = "Verticle Slider";  // vertical, bottom to top, 0..200
inline constexpr const char* speedText = "SpeedText";
inline constexpr const char* speedFill = "SpeedFill";
inline constexpr const char* control = "Control";  // carries SpeedControl
inline constexpr int cartCount = 4;                // "Cart1" leads
inline constexpr float cartSpacing = 3.0f;         // world units between cart centres
inline constexpr float cartMass = 1.0f;            // kg; the zones' forces are tuned for it
inline constexpr float couplingBreakForce = 5000.0f;  // N and N·m until a volume changes it
inline constexpr float couplingHeight = 0.4f;  // world units above the rear cart's centre; half a spacing ahead
}  // namespace DriveHud

// Builds the carts "Cart1".."CartN" with their couplings and checks, the coaster models, the train
// controller, "Control" with the throttle, and the HUD's driving controls; fills the refs it owns.
void BuildTrainAndHud(LevelSceneRefs& refs);
// Adds BuildTrainAndHud to the level scene's parts.
void RegisterDriveSceneParts();
