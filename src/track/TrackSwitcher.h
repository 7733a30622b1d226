#pragma once
// A switch piece with alternative pieces at one of its ends. A request records which alternative is
// wanted and unlinks the alternatives from the switching side; the switch piece's own link is left as it
// is, so a cart on it rolls onto whatever piece that link names.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "track/SimpleTransform.h"

namespace TarWhistle::Track {

class Track;

enum class SwitchSide : int32_t { SwitchStart = 0, SwitchEnd = 1 };

class TrackSwitcher : public Behaviour {
public:
    TrackSwitcher();

    std::vector<Ref<Track>> positions;
    float switchSpeed = 1.0f;
    SwitchSide switchSide = SwitchSide::SwitchEnd;
    Ref<Track> track;
    bool switching = false;
    int desiredPosition = 0;
    SimpleTransform lastPosition;
    SimpleTransform targetPosition;
    float switchStartTime = 0.0f;

    bool endSwitching() const { return switchSide == SwitchSide::SwitchEnd; }
    void Switch(int index);
    // The next alternative.
    void Switch();
    void Switch0() { Switch(0); }
    void Switch1();

protected:
    void Awake() override;
};

// Tapping its object asks the switcher for alternative 1.
class TouchSwitch : public Behaviour {
public:
    TouchSwitch() { SetCallbacks(0); }
    Ref<TrackSwitcher> switcher;
    void OnMouseDown() override;
};

}  // namespace TarWhistle::Track
