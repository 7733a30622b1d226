/*
 * Turns a held or released throttle into target speeds on the pieces of a course. While it is
 * enabled, each Update first moves the sliders and the speedometer, then hands the first course
 * whose slider differs from its recorded value to ApplyChange. That puts the cart on the course if
 * needed and writes the new target to its pieces, ending a throttle or brake lesson on the way.
 * Nothing moves until Start has found a cart.
 */
#include "level/SpeedControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "menus/MarlowindLevelSelection.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "track/Track.h"
#include "track/TrackCart.h"
#include "track/TrackSwitcher.h"

using TarWhistle::Track::Track;
using TarWhistle::Track::TrackCart;

namespace {

void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* g = obj.get()) g->SetActive(on);
}

// Rounds down, so 59.9 shows as 59.
void ShowSpeed(const Ref<Text>& text, float speed) {
    if (Text* t = text.get()) t->text = std::to_string(static_cast<int>(std::floor(speed)));
}

// The piece must have both parts, as neither pointer is checked.
void SetTargets(Track& piece, float value) {
    piece.acceleration->targetSpeed = value;
    piece.brakes->targetSpeed = value;
}

}  // namespace

SpeedControl::SpeedControl() {
    RegisterMethod("Break", &SpeedControl::Break);
    RegisterMethod("SwitchTrack", &SpeedControl::SwitchTrack);
    RegisterMethod("SwitchTrack0", &SpeedControl::SwitchTrack0);
    RegisterMethod("SwitchTrack1", &SpeedControl::SwitchTrack1);
}

// Clears the shared pointer only while it still names this object, so an old control destroyed
// after a new one has started leaves the new one registered.
SpeedControl::~SpeedControl() {
    if (_instance == this) _instance = nullptr;
}

void SpeedControl::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void SpeedControl::Start() {
    _instance = this;
    // The gentle first-level cap belongs to theme 1's first level; the theme-1 level number outlives
    // theme 1's levels, so it only counts while theme 1 is being played.
    const Cap cap = PlayerPrefs::GetInt(PrefKeys::SelectTheme) == 1 && MarlowindLevelSelection::selectedLevel == 1
                        ? gentleCap
                        : usualCap;
    cartMaxSpeed = cap.maxSpeed;
    cartSpeedCalculator = cap.speedCalculator;
    if (!cart) cart = FindObjectOfType<TrackCart>();
    if (!cart) {
        Log::Error("A cart must be in the scene for this to work.", this);
        SetEnabled(false);
        return;
    }
    started_ = true;
}

// Follows the links from `first` and stops at the first piece already listed, so a closed circuit
// ends: A, B, C and back to B gives A, B, C. A null `first` gives an empty list.
std::vector<Track*> SpeedControl::CoursePieces(Track* first) {
    std::vector<Track*> pieces;
    for (Track* t = first; t; t = t->NextTrack()) {
        if (std::find(pieces.begin(), pieces.end(), t) != pieces.end()) break;
        pieces.push_back(t);
    }
    return pieces;
}

const std::vector<Track*>& SpeedControl::PiecesOf(size_t courseIndex) {
    if (piecesCache_.size() < courses.size()) piecesCache_.resize(courses.size());
    CoursePiecesCache& c = piecesCache_[courseIndex];
    Track* first = courses[courseIndex].track.get();
    // The list is rebuilt when the course starts at another piece or the track links have changed
    // since it was made; zero links marks an entry not yet filled.
    if (c.links == 0 || c.from != first || c.links != Track::LinkVersion()) {
        c.pieces = CoursePieces(first);
        c.from = first;
        c.links = Track::LinkVersion();
    }
    return c.pieces;
}

void SpeedControl::Update() {
    if (!started_) return;
    float dt = Time::deltaTime;
    MoveThrottles(dt);
    for (size_t i = 0; i < courses.size(); ++i) {
        Slider* s = courses[i].speedSlider.get();
        // One change is applied per frame, the lowest course index winning, because ApplyChange
        // resets the sliders of all the other courses.
        if (s && s->value() != courses[i].lastSliderValue) {
            ApplyChange(i, s->value());
            return;
        }
    }
}

void SpeedControl::MoveThrottles(float dt) {
    // Once per course, as the HUD was laid out for one throttle per course.
    for (Course& c : courses) {
        Slider* s = c.speedSlider.get();
        if (iswalking) {
            if (s) s->SetValue(s->value() + 25.0f * dt);
            // The speed and the fill are shared by the courses, so each course adds its own step:
            // one gives 25 a second, two give 50.
            speed += 25.0f * dt;
            ShowSpeed(speedshow, speed);
            Show(presed, true);
            Show(ISPRESS, false);
            if (Image* f = fill.get()) f->SetFillAmount(f->fillAmount() + 0.09f * dt);
            if (speed >= 240.0f) {
                speed = 240.0f;
                // Shown again because the text written above may already be past 240 after a long
                // frame.
                ShowSpeed(speedshow, speed);
            }
        } else {
            Show(presed, false);
            Show(ISPRESS, true);
            if (Image* f = fill.get()) f->SetFillAmount(f->fillAmount() - 0.35f * dt);
            // Release is a drop rather than a ramp: a 1/60 s frame takes off 500, where a held one
            // adds about 0.4.
            if (s) s->SetValue(s->value() - 30000.0f * dt);
            if (speed >= 2.0f) {
                // A long frame would take it past zero, and a speedometer never reads below 0.
                speed = std::max(0.0f, speed - 100.0f * dt);
            } else {
                speed = 0.0f;
            }
            ShowSpeed(speedshow, speed);
        }
    }
}

void SpeedControl::ApplyChange(size_t courseIndex, float v) {
    for (Course& c : courses) {
        if (Slider* s = c.speedSlider.get()) s->SetValue(0.0f);
        // The recorded value is reset with the slider, otherwise the next Update would take this
        // reset for a change on the other courses.
        c.lastSliderValue = 0.0f;
    }
    Course& chosen = courses[courseIndex];
    if (Slider* s = chosen.speedSlider.get()) s->SetValue(v);
    chosen.lastSliderValue = v;

    // Only PiecesOf rewrites the list, so it holds through the loop below.
    const std::vector<Track*>& pieces = PiecesOf(courseIndex);
    if (pieces.empty()) return;

    // Move the cart onto the chosen course. A cart that has left the track (crashed, disabled) stays
    // where it is: the throttle must not pull a wreck back onto the rail.
    if (TrackCart* c = cart.get(); c && c->isActiveAndEnabled()) {
        // A cart already on any piece of the course keeps its place; only one from elsewhere is
        // moved to the course's start.
        if (std::find(pieces.begin(), pieces.end(), c->CurrentTrack()) == pieces.end()) {
            c->SetCurrentTrack(pieces.front());
            pieces.front()->TrackAbsoluteStart().ApplyTo(*c->transform());
            if (Rigidbody* rb = c->GetComponent<Rigidbody>()) {
                // The body gets the transform's new pose and loses its velocity, so it doesn't
                // carry the old course's motion onto the new one.
                rb->SetPosition(c->transform()->position());
                rb->SetRotation(c->transform()->rotation());
                rb->SetVelocity(Vector3::zero);
            }
        }
    }

    // A lesson ends once per change and gives every piece of the course its speed, not only the first
    // one it reaches (the flag is cleared on the first piece).
    GameManager* gm = GameManager::_instance;
    bool accelLessonDone = false;
    bool brakeLessonDone = false;
    for (Track* piece : pieces) {
        // The direction is settled on the first piece. With preVal 0 and v 10, that piece sets
        // preVal to 10 and increaseSpeed; the later ones compare 10 with 10, change neither flag
        // and take the same branch.
        if (v > preVal) {
            preVal = v;
            increaseSpeed = true;
            decreaseSpeed = false;
        } else if (v < preVal) {
            preVal = v;
            increaseSpeed = false;
            decreaseSpeed = true;
        }
        if (increaseSpeed) {
            if (v == fullThrottle && gm && gm->firstAccelHelp) {
                Time::timeScale = 1.0f;
                gm->firstAccelHelp = false;
                GameManager::gameIsActive = true;
                accelLessonDone = true;
            }
            SetTargets(*piece, accelLessonDone ? 55.0f : TargetSpeedFor(v));
        }
        if (decreaseSpeed) {
            SetTargets(*piece, TargetSpeedFor(v));
            if (v == 0.0f && gm && gm->firstBreakHelp) {
                Time::timeScale = 1.0f;
                gm->firstBreakHelp = false;
                // The lesson is over, so its prompt goes with it.
                Show(gm->handStopAnimation, false);
                // The new limit already applies to the clamp at the end of this pass, and to every
                // later change.
                cartMaxSpeed = brakeLessonMaxSpeed;
                cartSpeedCalculator = usualCap.speedCalculator;
                Log::Info("Stop here", this);
                brakeLessonDone = true;
            }
            // Replaces the target just set for a zero throttle, so the lesson leaves the course at
            // 10, or at the cap if that is lower.
            if (brakeLessonDone) SetTargets(*piece, 10.0f);
        }
        // Comes last so that lesson speeds are capped too: with a cap of 40, the 55 above becomes
        // 40.
        if (piece->brakes->targetSpeed >= cartMaxSpeed) piece->brakes->targetSpeed = cartMaxSpeed;
        if (piece->acceleration->targetSpeed >= cartMaxSpeed) piece->acceleration->targetSpeed = cartMaxSpeed;
    }
}

void SpeedControl::Break() {
    if (GameObject* lead = GameObject::Find("Cart1")) {
        if (auto* c = lead->GetComponent<TrackCart>())
            if (Track* t = c->CurrentTrack()) t->brakes->targetSpeed = 0.0f;
    }
    for (Course& c : courses) {
        Show(presed, false);
        Show(ISPRESS, true);
        if (Image* f = fill.get()) f->SetFillAmount(0.0f);
        // The recorded slider value is left alone, so a slider that was up counts as changed in
        // the next Update, and ApplyChange then lowers the rest of the course.
        if (Slider* s = c.speedSlider.get()) s->SetValue(0.0f);
        speed = 0.0f;
        ShowSpeed(speedshow, speed);
    }
}

void SpeedControl::SwitchTrack() {
    if (canSwitch && tSwitcher) tSwitcher->Switch();
}

void SpeedControl::SwitchTrack0() {
    if (canSwitch && tSwitcher) tSwitcher->Switch0();
}

void SpeedControl::SwitchTrack1() {
    if (canSwitch && tSwitcher) tSwitcher->Switch1();
}
