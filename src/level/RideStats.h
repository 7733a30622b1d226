#pragma once
// Ride statistics: the forces a rider in the lead cart feels, and the figures of the ride as a whole.
//
// The rider feels the specific force, the cart's acceleration less gravity, expressed in the cart's own
// frame: a cart at rest pushes up with 1 g, the bottom of a loop presses the rider into the seat with
// v²/(gR) + 1. Finite differences of the body's velocity are noisy step to step (joint corrections, rail
// joins), so the meter reports a moving average over a short window, as ride-analysis recorders do.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class Rigidbody;

namespace RideStats {

inline constexpr float kGravity = 9.81f;     // m/s² per g
inline constexpr float kWindowSeconds = 0.1f;  // moving-average window of the meter

// Forces on the rider in g, in the cart's frame.
struct GForce {
    float vertical = 1.0f;      // along the cart's up: +1 at rest, below 0 lifts the rider out of the seat
    float lateral = 0.0f;       // along the cart's right
    float longitudinal = 0.0f;  // along the cart's forward: positive pushes the rider back into the seat
};

struct Statistics {
    float maxSpeed = 0.0f;        // m/s
    float maxVerticalG = 1.0f;
    float minVerticalG = 1.0f;
    float maxLateralG = 0.0f;     // magnitude, either side
    float airtime = 0.0f;         // s with the vertical force below 0 g
    float maxHeight = 0.0f;       // m above the lowest point of the ride
    float drop = 0.0f;            // m, the largest descent from a crest to the trough after it
    float length = 0.0f;          // m travelled
    float time = 0.0f;            // s from the start of the ride to its end
    bool completed = false;

    std::string ToJson() const;  // one object, rounded for reading
    static std::optional<Statistics> FromJson(const std::string& text);
};

// Samples a body's motion once per fixed step and keeps the smoothed forces and the ride's figures.
class Meter {
public:
    // The pose and velocity after a step of `dt` seconds.
    void Sample(float dt, const Vector3& position, const Quaternion& rotation, const Vector3& velocity);
    void Reset() { *this = Meter(); }

    // The smoothed force (1 g up until there is a window of samples).
    const GForce& force() const { return force_; }
    const Statistics& statistics() const { return stats_; }
    float elapsed() const { return elapsed_; }

private:
    struct WindowSample {
        Vector3 g;  // specific force in the cart's axes, g
        float dt;
    };
    std::vector<WindowSample> window_;  // a ring once full
    size_t next_ = 0;
    Vector3 sum_;
    float windowTime_ = 0.0f;
    bool havePrevious_ = false;
    Vector3 previousVelocity_;
    GForce force_;
    Statistics stats_;
    float elapsed_ = 0.0f;
    float lowest_ = 0.0f, highest_ = 0.0f, crest_ = 0.0f, trough_ = 0.0f;
    bool haveHeight_ = false;
};

// The personal-best store: the last ride and the best completed ride of each level, in keys of the
// game's own so they cannot collide with progress keys.
std::string LastKey(int theme, int level);
std::string BestKey(int theme, int level);
std::optional<Statistics> Last(int theme, int level);
std::optional<Statistics> Best(int theme, int level);
// Keeps `s` as the level's last ride and, when it is a completion faster than the best so far, as its
// best. Returns whether it set a new best time.
bool Keep(int theme, int level, const Statistics& s);
// "1:02.35" for a ride time.
std::string FormatTime(float seconds);

}  // namespace RideStats

// Records the lead cart of the level being played. The level's controller tells it when the ride starts
// and ends; the result screens and the autoplay report read the finished ride from `Finished()`.
class RideStatsRecorder : public Behaviour {
public:
    static inline RideStatsRecorder* instance = nullptr;

    Ref<Rigidbody> leadCart;
    int theme = 0, level = 0;

    RideStatsRecorder();
    ~RideStatsRecorder() override;

    const RideStats::Meter& meter() const { return meter_; }
    bool riding() const { return riding_; }

    // The controller's ride start; the ride's end, completed or failed. Both act on the recorder of the
    // level being played, if there is one.
    static void RideStarted();
    static void RideEnded(bool completed);

    // The last ride that ended in this run, with whether it set a best time; cleared when a level starts.
    struct Result {
        int theme = 0, level = 0;
        RideStats::Statistics stats;
        bool newBest = false;
        std::optional<RideStats::Statistics> previousBest;
    };
    static const std::optional<Result>& Finished() { return finished_; }
    static void ClearFinished() { finished_.reset(); }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void End(bool completed);
    static inline std::optional<Result> finished_;
    RideStats::Meter meter_;
    bool riding_ = false, ended_ = false;
    float startTime_ = 0.0f;
};
