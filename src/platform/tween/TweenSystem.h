#pragma once
// The engine module that runs every tween once a frame, after LateUpdate.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/tween/Ease.h"

class IAlphaTarget;

// What a tween does once its delay is over.
enum class LoopType {
    none,  // runs once, then completes
    loop,  // starts over from its start value, forever
    restart = loop,
    pingPong,  // runs back and forth between start and end, forever
};

// Which components of a position, scale or Euler rotation a tween drives; the others are left alone.
enum class TweenAxes : uint8_t { X = 1, Y = 2, Z = 4, XY = 3, XZ = 5, YZ = 6, XYZ = 7 };

enum class TweenKind : uint8_t {
    Position,
    Rotation,      // to Euler angles, component by component the short way round
    RotateAround,  // by an angle about an axis through the object's own pivot
    Scale,         // always the local scale
    Alpha,
    Value,
    ValueVector,
    PunchScale,     // a decaying wobble added on top of the scale
    ShakeRotation,  // a decaying random jitter added on top of the rotation
};

// One running or waiting tween. Built by the Tween factories; game code holds it only through Tween.
struct TweenState {
    uint64_t id = 0;
    TweenKind kind = TweenKind::Position;
    Ref<GameObject> target;
    bool hasTarget = false;  // false: a value tween with no owner, never paused or ended by an object
    Ref<Component> alphaComponent;
    IAlphaTarget* alpha = nullptr;  // valid while alphaComponent is

    EaseType ease = EaseType::easeOutExpo;
    LoopType loop = LoopType::none;
    float duration = 0.0f;  // s
    float delay = 0.0f;     // s still to wait before starting
    bool local = false;     // position and rotation in the parent's frame instead of the world's
    bool ignoreTimeScale = false;
    bool exclusive = true;  // on starting, stops other running tweens of the same property on the object
    uint8_t axes = 7;       // TweenAxes bits

    bool hasFrom = false;    // start from `from` instead of the value found when the delay ends
    bool fromTween = false;  // a "from" tween: runs from `from` back to `place`, captured when made
    bool armed = false;      // the from value has been written and `preArm` can restore it
    Vector3 from, to;        // to: the end value (Euler degrees for rotations, x only for floats)
    Vector3 axis = Vector3::up;
    float angle = 0.0f;   // degrees, RotateAround
    Vector3 place;        // a from tween's destination (position, Euler or scale) in its frame
    Quaternion placeRot;  // exact destination of a rotation from tween
    Vector3 placeIn[2];   // the destination in the world's [0] and the parent's [1] frame
    Quaternion placeRotIn[2];
    Vector3 preArm;  // the value before the from value was written
    Quaternion preArmRot;

    // Filled when the tween starts.
    Vector3 start, end;
    Quaternion startRot;
    Vector3 offset;      // punch/shake: what this tween currently adds on top (Euler for shake)
    Vector3 lastScale;   // punch: the scale it last wrote
    Quaternion lastRot;  // shake: the rotation it last wrote
    uint32_t rng = 1;

    float elapsed = 0.0f;  // s since the start
    bool started = false;
    bool finished = false;  // completed or stopped; removed at the end of the tick

    std::function<void()> onStart, onComplete;
    std::function<void(float)> onUpdate;  // eased fraction
    std::function<void(float)> onValue;
    std::function<void(const Vector3&)> onVector;
};

class TweenSystem final : public EngineModule {
public:
    TweenSystem() = default;
    ~TweenSystem() override = default;

    void LateFrame() override;
    // Advances every tween; scaled tweens by scaledDt, the others by unscaledDt (s).
    void Tick(float scaledDt, float unscaledDt);

    std::shared_ptr<TweenState> Add(TweenKind kind, GameObject* target);
    // Writes a from tween's start value now and, with capture, records where it goes back to (in both
    // frames, so SetLocal after the factory keeps the destination).
    void Arm(TweenState& s, bool capture = true);
    // Undoes Arm, before a setter changes what the from value means.
    void Disarm(TweenState& s);
    void Stop(TweenState& s);

    void Cancel(const GameObject* obj);
    void CancelAll();
    [[nodiscard]] bool IsTweening(const GameObject* obj) const;
    // Tweens waiting or running.
    [[nodiscard]] int activeCount() const;

private:
    void Begin(TweenState& s);
    void Apply(TweenState& s, float fraction);
    void StopOthers(const TweenState& s, bool includeWaiting, bool onlyFromTweens);
    void Compact();

    // The target's address sits beside each tween so per-object searches scan one flat array and
    // only look at a tween whose address matches (then checked through its Ref, as addresses get reused).
    struct Entry {
        const GameObject* key;
        std::shared_ptr<TweenState> state;
    };
    std::vector<Entry> tweens_;
    uint64_t nextId_ = 1;
    int tickDepth_ = 0;
};
