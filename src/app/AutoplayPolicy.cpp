#include "app/AutoplayPolicy.h"

#include <algorithm>
#include <cstdint>

#include "app/AutoplayMap.h"
#include "level/GameManager.h"
#include "level/SpeedControl.h"
#include "platform/core/Core.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "track/TrackSwitcher.h"

namespace {

using namespace AutoplayControls;

bool Shown(const Ref<GameObject>& obj) {
    return obj && obj->activeInHierarchy();
}

class IdlePolicy : public AutoplayPolicy {
public:
    void BeginLevel(int, int) override {}
    void Act(ScriptedInputBackend&) override {}
};

class ThrottlePolicy : public AutoplayPolicy {
public:
    void BeginLevel(int, int) override {}
    void Act(ScriptedInputBackend& input) override { HoldAccelerator(input, true); }
};

// Tries to win: keeps to a cruising speed, lets the throttle go before speed checks and behind the AI
// cart, tilts through tilt sections, answers lessons and popups, and keeps the switch off the wrong track.
class CarefulPolicy : public AutoplayPolicy {
public:
    void BeginLevel(int theme, int level) override {
        map_ = AutoplayMap::Load(theme, level);
        passed_.assign(map_.marks.size(), 0);
        kinds_.clear();
        for (const auto& m : map_.marks) kinds_.push_back(KindOf(m.name));
        frame_ = 0;
        lastTap_ = -1000;
        tilt_ = 0.0f;
    }

    void Act(ScriptedInputBackend& input) override {
        ++frame_;
        GameObject* lead = lead_.get();
        if (lead) MarkPassed(*lead);
        AnswerPrompts(input);
        Tilt(input, lead);
        Switch(input);
        HoldAccelerator(input, WantThrottle(input, lead));
    }

    void EndLevel(ScriptedInputBackend* input) override {
        AutoplayPolicy::EndLevel(input);
        tilt_ = 0.0f;
    }

private:
    static constexpr float kLookAhead = 32.0f;   // world units ahead where the policy prepares for a mark
    static constexpr float kPassRadius = 40.0f;  // a mark behind the lead cart within this counts as passed
    static constexpr float kTiltDegrees = 35.0f;
    static constexpr int kTapInterval = 20;
    static constexpr float kSpeedCheckMargin = 8.0f;
    static constexpr float kAiCartDistance = 20.0f;  // world units kept behind a shown AI cart
    static constexpr float kParkSpeed = 12.0f;       // world units per second into the park
    // World units per second through the curve behind a speed check, and for how far past the check.
    static constexpr float kCurveSpeed = 22.0f;
    static constexpr float kCurveHold = 60.0f;

    bool TapOnce(ScriptedInputBackend& input, const std::string& name) {
        if (frame_ - lastTap_ < kTapInterval) return false;
        if (!input.Tap(name)) return false;
        lastTap_ = frame_;
        return true;
    }

    void MarkPassed(GameObject& lead) {
        const Vector3 p = lead.transform()->position();
        for (size_t i = 0; i < map_.marks.size(); ++i) {
            if (passed_[i]) continue;
            const auto& m = map_.marks[i];
            const Vector3 d = p - m.position;
            if (d.magnitude() < kPassRadius && Vector3::Dot(d, m.forward) > 0.0f) passed_[i] = 1;
        }
    }

    // The marks the policy acts on, by kind; read once per level instead of comparing names every frame.
    enum Kind : unsigned { kOther = 0, kTiltRight = 1, kTiltLeft = 2, kTiltCheck = 4, kPark = 8, kSpeedCheck = 16 };
    static Kind KindOf(const std::string& name) {
        if (name == "TiltRight") return kTiltRight;
        if (name == "TiltLeft") return kTiltLeft;
        if (name == "TiltCheck") return kTiltCheck;
        if (name == "parkTrigger") return kPark;
        if (name == "speedCheck") return kSpeedCheck;
        return kOther;
    }

    // The next mark of one of these kinds not yet passed, in ride order.
    const AutoplayMap::Mark* Next(unsigned kinds, size_t* at = nullptr) const {
        for (size_t i = 0; i < map_.marks.size(); ++i) {
            if (passed_[i] || !(kinds_[i] & kinds)) continue;
            if (at) *at = i;
            return &map_.marks[i];
        }
        return nullptr;
    }

    // Just before a speed check, or on the stretch after one.
    bool NearSpeedCheck(GameObject* lead) const {
        if (!lead) return false;
        const Vector3 p = lead->transform()->position();
        for (size_t i = 0; i < map_.marks.size(); ++i) {
            const auto& m = map_.marks[i];
            if (kinds_[i] != kSpeedCheck) continue;
            if (!passed_[i] && Ahead(lead, m.position, kLookAhead)) return true;
            const Vector3 d = p - m.position;
            if (passed_[i] && d.magnitude() < kCurveHold && Vector3::Dot(d, m.forward) > 0.0f) return true;
        }
        return false;
    }

    static bool Ahead(GameObject* lead, const Vector3& point, float within) {
        if (!lead) return false;
        const Vector3 d = point - lead->transform()->position();
        return d.magnitude() < within && Vector3::Dot(d, lead->transform()->forward()) > -2.0f;
    }

    void AnswerPrompts(ScriptedInputBackend& input) {
        GameManager* gm = GameManager::_instance;
        if (!gm) return;
        if (GameManager::gameIsPause) TapOnce(input, playBtn);
        if (Shown(gm->aiHelpPopUp)) {
            if (!(Shown(gm->okBtn) && TapOnce(input, gm->okBtn->name))) TapOnce(input, closeAiHelp);
        }
        if (gm->firstBreakHelp) TapOnce(input, brake);
        if (gm->firstSwitchHelp) TapOnce(input, switchButton);
    }

    void Tilt(ScriptedInputBackend& input, GameObject* lead) {
        float want = 0.0f;
        size_t at = 0;
        if (const auto* m = Next(kTiltRight | kTiltLeft | kTiltCheck, &at)) {
            if (kinds_[at] == kTiltCheck) {
                // Inside a section: keep the side of the last section opened before this check.
                for (size_t i = at; i-- > 0;)
                    if (kinds_[i] == kTiltRight || kinds_[i] == kTiltLeft) {
                        want = kinds_[i] == kTiltRight ? kTiltDegrees : -kTiltDegrees;
                        break;
                    }
            } else if (Ahead(lead, m->position, kLookAhead)) {
                want = kinds_[at] == kTiltRight ? kTiltDegrees : -kTiltDegrees;
            }
        }
        if (want != tilt_) {
            input.SetTilt(want);
            tilt_ = want;
        }
    }

    void Switch(ScriptedInputBackend& input) {
        SpeedControl* sc = SpeedControl::_instance;
        if (map_.goodSwitch < 0 || !sc || !sc->canSwitch || !sc->tSwitcher) return;
        if (sc->tSwitcher->desiredPosition != map_.goodSwitch) TapOnce(input, switchButton);
    }

    bool WantThrottle(ScriptedInputBackend& input, GameObject* lead) {
        GameManager* gm = GameManager::_instance;
        SpeedControl* sc = SpeedControl::_instance;
        if (gm && gm->firstAccelHelp) return true;  // the lesson ends at full throttle
        const AutoplayMap::Mark* park = Next(kPark);
        if (gm && Shown(gm->AiCart)) {
            // Stay behind the AI cart, unless the park comes first: the park stops the train itself.
            const Vector3 ai = gm->AiCart->transform()->position();
            const bool parkFirst = park && lead &&
                                   (park->position - lead->transform()->position()).magnitude() <
                                       (ai - lead->transform()->position()).magnitude();
            if (!parkFirst && Ahead(lead, ai, kAiCartDistance)) {
                TapOnce(input, brake);
                return false;
            }
        }
        if (!sc) return true;
        float limit = sc->cartMaxSpeed > 25.0f ? std::min(sc->cartMaxSpeed - 15.0f, 40.0f) : sc->cartMaxSpeed;
        // A speed check wrecks the train from cartMaxSpeed - 10 on; keep well under it when one is near.
        if (const auto* m = Next(kSpeedCheck); m && Ahead(lead, m->position, kLookAhead))
            limit = std::min(limit, sc->cartMaxSpeed - 10.0f - kSpeedCheckMargin);
        // A speed check warns of the sharp curve behind it: take that curve gently, it strains the couplings.
        if (NearSpeedCheck(lead)) limit = std::min(limit, kCurveSpeed);
        // Roll into the park slowly so its brake holds the train short of whatever stands beyond it.
        if (park && Ahead(lead, park->position, kLookAhead)) limit = std::min(limit, kParkSpeed);
        if (limit <= 0.0f) return false;
        float throttle = 0.0f;
        if (GameObject* s = throttle_.get())
            if (auto* slider = s->GetComponent<Slider>()) throttle = slider->value();
        const float commanded = std::min(sc->TargetSpeedFor(throttle), sc->cartMaxSpeed);
        // Letting go drops the throttle to nothing; holding again next frame climbs back up.
        return commanded < limit;
    }

    AutoplayMap map_;
    NamedObject lead_{"Cart1"};
    NamedObject throttle_{AutoplayControls::throttle};
    std::vector<uint8_t> passed_;  // bytes, not bits: read for every mark every frame
    std::vector<unsigned> kinds_;  // Kind of each mark
    int frame_ = 0;
    int lastTap_ = -1000;
    float tilt_ = 0.0f;
};

}  // namespace

void AutoplayPolicy::EndLevel(ScriptedInputBackend* input) {
    if (!input) return;
    if (input->IsHeld(accelerator)) input->Release(accelerator);
    input->SetTilt(0.0f);
}

GameObject* AutoplayPolicy::NamedObject::get() {
    GameObject* g = ref_.get();
    if (!g || g->Internal_Destroying() || g->name != name_ || !g->activeInHierarchy()) {
        g = GameObject::Find(name_);
        ref_ = g;
    }
    return g;
}

void AutoplayPolicy::HoldAccelerator(ScriptedInputBackend& input, bool want) {
    GameObject* button = accelerator_.get();
    // A HUD button stays a HUD button: once it is known to be on the canvas, finding it is enough.
    bool visible = button && button == uiAccelerator_.get();
    if (button && !visible) {
        visible = ScriptedInputBackend::OnScreen(*button);
        if (ScriptedInputBackend::IsUi(*button)) uiAccelerator_ = button;
    }
    // A press made while something covered the button (a popup's backdrop) went to the cover: the finger is
    // down but the pedal is not. Lift it so it presses the pedal afresh once the pedal can be reached.
    const Button* pedal = button ? button->GetComponent<Button>() : nullptr;
    const bool missed = input.IsHeld(accelerator) && heldAtLastCall_ && pedal && !pedal->isPressed();
    heldAtLastCall_ = false;
    if (!want || !visible || missed) {
        if (input.IsHeld(accelerator)) input.Release(accelerator);
        return;
    }
    if (!input.IsHeld(accelerator)) input.Press(accelerator);
    heldAtLastCall_ = true;
}

std::unique_ptr<AutoplayPolicy> AutoplayPolicy::Create(AutoplayPolicyKind kind) {
    switch (kind) {
        case AutoplayPolicyKind::Throttle:
            return std::make_unique<ThrottlePolicy>();
        case AutoplayPolicyKind::Idle:
            return std::make_unique<IdlePolicy>();
        case AutoplayPolicyKind::Careful:
            break;
    }
    return std::make_unique<CarefulPolicy>();
}
