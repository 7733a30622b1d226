#pragma once
// The theme intro's cut-scene: the theme's coaster rides a stretch of track while the camera moves from
// a wide shot to a chase behind the train and up into a crane shot. When the ride is over it skips
// itself, as the player's skip control would.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class GameObject;
class IntroScene;

class IntroRide : public Behaviour {
public:
    IntroRide();

    std::vector<Vector3> path;          // rail centre line, world metres, in ride order
    std::vector<Ref<GameObject>> cars;  // front car first
    float carSpacing = 2.9f;            // metres between car centres along the rail
    float railHeight = 0.4f;            // metres from the centre line down to where a car stands
    Ref<GameObject> cameraObj;
    Ref<IntroScene> intro;    // skipped when the ride ends; none: the ride just stops
    float duration = 20.0f;   // s
    float startSpeed = 6.0f;  // metres per second along the rail
    float endSpeed = 18.0f;

    // Distance along the path after t seconds of ride.
    [[nodiscard]] float DistanceAt(float t) const;
    // Point and direction of travel at distance s along the path (clamped to its ends).
    [[nodiscard]] Vector3 PointAt(float s) const;
    [[nodiscard]] Vector3 DirectionAt(float s) const;
    [[nodiscard]] float pathLength() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    [[nodiscard]] bool finished() const { return finished_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Place(float t);
    std::vector<float> lengths_;  // cumulative, per path point
    float time_ = 0.0f;
    bool finished_ = false;
};
