#pragma once
// The player's throttle and brake: turns the HUD's accelerator, brake and switch buttons into target speeds
// on every piece of the player's track. Lives on the object "Control".
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;
class Image;
class Slider;
class Text;

namespace TarWhistle::Track {
class Track;
class TrackCart;
class TrackSwitcher;
}  // namespace TarWhistle::Track

class SpeedControl : public Behaviour {
public:
    // A throttle slider and the track it drives.
    struct Course {
        Ref<Slider> speedSlider;
        float lastSliderValue = 0.0f;  // throttle value last applied
        Ref<TarWhistle::Track::Track> track;  // first piece; the course follows NextTrack from here
    };

    // Throttle value taken as full scale (the accelerate lesson ends exactly there).
    static constexpr float fullThrottle = 200.0f;
    // Target speeds are scaled as if every frame lasted this long, so the train drives the same at any
    // frame rate (the factors below were tuned at 60 frames a second).
    static constexpr float referenceFrameTime = 1.0f / 60.0f;
    // The throttle's cap and scale as a level starts: gentle on theme 1's first level, the usual ones
    // everywhere else; the brake lesson then caps the train at a crawl.
    struct Cap {
        float maxSpeed;         // world units per second
        float speedCalculator;  // target speed per throttle unit per reference frame
    };
    static constexpr Cap gentleCap{90.0f, 15.0f};
    static constexpr Cap usualCap{70.0f, 30.0f};
    static constexpr float brakeLessonMaxSpeed = 10.0f;  // world units per second
    static constexpr Cap CapFor(int theme, int level) { return theme == 1 && level == 1 ? gentleCap : usualCap; }
    // Target speed a throttle value asks for under a cap, before that cap (world units per second).
    static constexpr float TargetSpeedFor(float throttle, const Cap& cap) {
        return throttle * referenceFrameTime * cap.speedCalculator;
    }

    static inline SpeedControl* _instance = nullptr;

    SpeedControl();
    ~SpeedControl() override;

    std::vector<Course> courses;
    Ref<TarWhistle::Track::TrackCart> cart;
    bool iswalking = false;  // the accelerator is held
    float speed = 0.0f;      // speedometer, 0..240
    Ref<Text> speedshow;
    Ref<GameObject> presed;   // accelerator's held face
    Ref<GameObject> ISPRESS;  // accelerator's released face
    Ref<Image> fill;
    float cartMaxSpeed = usualCap.maxSpeed;  // highest target speed any piece may get, world units per second
    float cartSpeedCalculator = usualCap.speedCalculator;  // target speed per throttle unit per reference frame
    float preVal = 0.0f;
    bool increaseSpeed = false;
    bool decreaseSpeed = true;
    bool canSwitch = false;
    Ref<TarWhistle::Track::TrackSwitcher> tSwitcher;

    void istriggermove(bool canmove) { iswalking = canmove; }
    void Break();
    void SwitchTrack();
    void SwitchTrack0();
    void SwitchTrack1();

    // Target speed for a throttle value (world units per second, before the cap).
    float TargetSpeedFor(float throttle) const { return TargetSpeedFor(throttle, {cartMaxSpeed, cartSpeedCalculator}); }
    // The pieces of a course in chain order (stops at the end or when the chain loops back).
    static std::vector<TarWhistle::Track::Track*> CoursePieces(TarWhistle::Track::Track* first);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void MoveThrottles(float dt);
    void ApplyChange(size_t courseIndex, float v);
    // A course's pieces as last walked, kept while no piece anywhere was linked, unlinked or destroyed.
    struct CoursePiecesCache {
        std::vector<TarWhistle::Track::Track*> pieces;
        TarWhistle::Track::Track* from = nullptr;
        uint64_t links = 0;
    };
    const std::vector<TarWhistle::Track::Track*>& PiecesOf(size_t courseIndex);
    std::vector<CoursePiecesCache> piecesCache_;
    bool started_ = false;
};
