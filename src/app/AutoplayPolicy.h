#pragma once
// How the autoplay driver plays a level: each frame of a level it looks at what a player would see and
// queues the player's inputs. Internal to the driver.
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "platform/core/GameObject.h"

class ScriptedInputBackend;

// The HUD and popup controls the policies use, by object name.
namespace AutoplayControls {
inline constexpr const char* accelerator = "AccelButton";
inline constexpr const char* brake = "BrakeButton";
inline constexpr const char* switchButton = "SwitchButton";
inline constexpr const char* throttle = "Verticle Slider";
inline constexpr const char* closeAiHelp = "closeAiHelp";
inline constexpr const char* playBtn = "playBtn";
}  // namespace AutoplayControls

class AutoplayPolicy {
public:
    virtual ~AutoplayPolicy() = default;
    // A level scene has just appeared.
    virtual void BeginLevel(int theme, int level) = 0;
    // One frame inside the level.
    virtual void Act(ScriptedInputBackend& input) = 0;
    // The level is over: let go of everything.
    virtual void EndLevel(ScriptedInputBackend* input);

    static std::unique_ptr<AutoplayPolicy> Create(AutoplayPolicyKind kind);

protected:
    // Holds the accelerator while `want` and the button is on screen; a button that was hidden while
    // held has dropped the hold, so it is pressed afresh when it shows again.
    void HoldAccelerator(ScriptedInputBackend& input, bool want);

    // An object found by name once and kept while it stays the active object of that name, instead of
    // a search through every object in the scene each frame.
    class NamedObject {
    public:
        explicit NamedObject(std::string name) : name_(std::move(name)) {}
        GameObject* get();

    private:
        std::string name_;
        Ref<GameObject> ref_;
    };

private:
    NamedObject accelerator_{AutoplayControls::accelerator};
    Ref<GameObject> uiAccelerator_;
    bool heldAtLastCall_ = false;  // the finger was on the accelerator when the last frame ran
};
