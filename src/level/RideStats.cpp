#include "level/RideStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Core.h"
#include "platform/core/JsonInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"

namespace RideStats {

namespace {

constexpr float kTroughHysteresis = 0.5f;  // m a train must climb out of a trough before a new drop starts

// To `decimals` places, as the nearest double to the decimal (so it prints as written).
double Round(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

}  // namespace

std::string Statistics::ToJson() const {
    nlohmann::ordered_json j;
    j["max_speed_kmh"] = Round(maxSpeed * 3.6, 1);
    j["max_vertical_g"] = Round(maxVerticalG, 2);
    j["min_vertical_g"] = Round(minVerticalG, 2);
    j["max_lateral_g"] = Round(maxLateralG, 2);
    j["airtime_s"] = Round(airtime, 2);
    j["max_height_m"] = Round(maxHeight, 1);
    j["drop_m"] = Round(drop, 1);
    j["length_m"] = Round(length, 0);
    j["time_s"] = Round(time, 2);
    j["completed"] = completed;
    return j.dump();
}

std::optional<Statistics> Statistics::FromJson(const std::string& text) {
    // Stored by this game, but a hand-edited store must not stop the game: anything off reads as none.
    auto read = JsonInput::Parse(text);
    if (!read || !read.doc->is_object()) return std::nullopt;
    const nlohmann::json& j = *read.doc;
    auto number = [&j](const char* key, float& out, double scale = 1.0) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number()) return false;
        const double v = it->get<double>() / scale;
        if (!std::isfinite(v) || std::abs(v) > 1e7) return false;
        out = static_cast<float>(v);
        return true;
    };
    Statistics s;
    if (!number("max_speed_kmh", s.maxSpeed, 3.6) || !number("max_vertical_g", s.maxVerticalG) ||
        !number("min_vertical_g", s.minVerticalG) || !number("max_lateral_g", s.maxLateralG) ||
        !number("airtime_s", s.airtime) || !number("max_height_m", s.maxHeight) || !number("drop_m", s.drop) ||
        !number("length_m", s.length) || !number("time_s", s.time))
        return std::nullopt;
    auto completed = j.find("completed");
    s.completed = completed != j.end() && completed->is_boolean() && completed->get<bool>();
    return s;
}

void Meter::Sample(float dt, const Vector3& position, const Quaternion& rotation, const Vector3& velocity) {
    if (!(dt > 0.0f)) return;
    elapsed_ += dt;
    const float speed = velocity.magnitude();
    stats_.maxSpeed = std::max(stats_.maxSpeed, speed);
    stats_.length += speed * dt;

    const float y = position.y;
    if (!haveHeight_) {
        lowest_ = highest_ = crest_ = trough_ = y;
        haveHeight_ = true;
    }
    lowest_ = std::min(lowest_, y);
    highest_ = std::max(highest_, y);
    stats_.maxHeight = highest_ - lowest_;
    // A drop runs from a crest down to the trough after it; climbing clear of the trough starts the next.
    if (y > crest_) crest_ = y;
    trough_ = std::min(trough_, y);
    if (y > trough_ + kTroughHysteresis) crest_ = trough_ = y;
    stats_.drop = std::max(stats_.drop, crest_ - trough_);

    if (!havePrevious_) {
        previousVelocity_ = velocity;
        havePrevious_ = true;
        return;
    }
    const Vector3 accel = (velocity - previousVelocity_) / dt;
    previousVelocity_ = velocity;
    // What the seat pushes on the rider with, per kilogram, in the cart's axes.
    const Vector3 specific = accel + Vector3(0.0f, kGravity, 0.0f);
    const Quaternion toCart = Quaternion::Inverse(rotation);
    const Vector3 local = (toCart * specific) / kGravity;

    // Time-weighted moving average over the window.
    const size_t capacity = std::max<size_t>(1, static_cast<size_t>(std::lround(kWindowSeconds / dt)));
    if (window_.size() < capacity) {
        window_.push_back({local, dt});
    } else {
        sum_ -= window_[next_].g * window_[next_].dt;
        windowTime_ -= window_[next_].dt;
        window_[next_] = {local, dt};
        next_ = (next_ + 1) % window_.size();
    }
    sum_ += local * dt;
    windowTime_ += dt;
    if (window_.size() < capacity) return;  // not a full window yet: keep reporting the resting 1 g

    const Vector3 mean = sum_ / windowTime_;
    force_.vertical = mean.y;
    force_.lateral = mean.x;
    force_.longitudinal = -mean.z;  // accelerating forward pushes the rider back
    stats_.maxVerticalG = std::max(stats_.maxVerticalG, force_.vertical);
    stats_.minVerticalG = std::min(stats_.minVerticalG, force_.vertical);
    stats_.maxLateralG = std::max(stats_.maxLateralG, std::abs(force_.lateral));
    if (force_.vertical < 0.0f) stats_.airtime += dt;
}

std::string LastKey(int theme, int level) {
    return "cd.stats.last." + std::to_string(theme) + "." + std::to_string(level);
}

std::string BestKey(int theme, int level) {
    return "cd.stats.best." + std::to_string(theme) + "." + std::to_string(level);
}

namespace {
std::optional<Statistics> Read(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    return Statistics::FromJson(PlayerPrefs::GetString(key));
}
}  // namespace

std::optional<Statistics> Last(int theme, int level) { return Read(LastKey(theme, level)); }

std::optional<Statistics> Best(int theme, int level) {
    auto best = Read(BestKey(theme, level));
    if (best && (!best->completed || !(best->time > 0.0f))) return std::nullopt;
    return best;
}

bool Keep(int theme, int level, const Statistics& s) {
    PlayerPrefs::SetString(LastKey(theme, level), s.ToJson());
    if (!s.completed || !(s.time > 0.0f)) return false;
    const auto best = Best(theme, level);
    // Compared as stored, so a replayed ride with the same time is not a new best by rounding.
    const auto stored = Statistics::FromJson(s.ToJson());
    if (best && stored && stored->time >= best->time) return false;
    PlayerPrefs::SetString(BestKey(theme, level), s.ToJson());
    return true;
}

std::string FormatTime(float seconds) {
    if (!(seconds >= 0.0f) || seconds > 5999.0f) return "--:--";
    const int hundredths = static_cast<int>(std::lround(seconds * 100.0f));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return buf;
}

}  // namespace RideStats

RideStatsRecorder::RideStatsRecorder() { SetCallbacks(kFixedUpdate); }

RideStatsRecorder::~RideStatsRecorder() {
    if (instance == this) instance = nullptr;
}

void RideStatsRecorder::Awake() {
    instance = this;
    finished_.reset();
}

void RideStatsRecorder::OnDestroy() {
    End(false);  // left or failed without the controller saying so: the ride ends here
    if (instance == this) instance = nullptr;
}

void RideStatsRecorder::RideStarted() {
    RideStatsRecorder* r = instance;
    if (!r || r->riding_ || r->ended_) return;
    r->riding_ = true;
    r->startTime_ = static_cast<float>(Time::time);
}

void RideStatsRecorder::RideEnded(bool completed) {
    if (RideStatsRecorder* r = instance) r->End(completed);
}

void RideStatsRecorder::FixedUpdate() {
    if (!riding_) return;
    Rigidbody* body = leadCart.get();
    if (!body) return;
    meter_.Sample(Time::fixedDeltaTime, body->position(), body->rotation(), body->velocity());
}

void RideStatsRecorder::End(bool completed) {
    if (ended_) return;
    ended_ = true;
    if (!riding_) return;  // the ride never started: nothing to keep
    riding_ = false;
    Result r;
    r.theme = theme;
    r.level = level;
    r.stats = meter_.statistics();
    r.stats.time = static_cast<float>(Time::time) - startTime_;
    r.stats.completed = completed;
    r.previousBest = RideStats::Best(theme, level);
    r.newBest = RideStats::Keep(theme, level, r.stats);
    finished_ = r;
}
