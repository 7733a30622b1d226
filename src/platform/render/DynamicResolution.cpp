#include "platform/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"

DynamicResolution::DynamicResolution(const Settings& settings) : settings_(settings) {
    Settings& s = settings_;
    s.frames = std::clamp(s.frames, 1, static_cast<int>(window_.size()));
    if (!(s.step > 0.0f)) s.step = 0.05f;
    s.maxScale = std::clamp(s.maxScale, Renderer::kMinRenderScale, 1.0f);
    s.minScale = std::clamp(s.minScale, Renderer::kMinRenderScale, s.maxScale);
    s.settleJudgements = std::max(1, s.settleJudgements);
    scale_ = s.maxScale;
    settle_ = s.settleJudgements;
}

float DynamicResolution::Quantise(float scale) const {
    // The small allowance keeps a scale already on a step from falling to the one below.
    const float q = std::floor(scale / settings_.step + 1e-3f) * settings_.step;
    return std::clamp(q, settings_.minScale, settings_.maxScale);
}

float DynamicResolution::AddFrame(float seconds) {
    const Settings& s = settings_;
    if (!(seconds > 0.0f)) return scale_;
    if (seconds > s.hitch) {
        // The frames before a hitch may belong to another scene: start a new run.
        count_ = 0;
        return scale_;
    }
    window_[static_cast<size_t>(count_++)] = seconds;
    if (count_ < s.frames) return scale_;
    const auto middle = window_.begin() + count_ / 2;
    std::nth_element(window_.begin(), middle, window_.begin() + count_);
    const float typical = *middle;
    count_ = 0;
    if (holdRises_ > 0) --holdRises_;

    if (typical > s.targetFrameTime * s.lowerAbove) {
        if (scale_ <= s.minScale) return scale_;
        // The work taken as the pixels' (the scale squared): the scale that would meet the target, and at
        // least one step down.
        const float wanted = scale_ * std::sqrt(s.targetFrameTime / typical);
        const float next = std::min(Quantise(wanted), Quantise(scale_ - s.step + s.step * 1e-2f));
        if (raisedLast_) {
            holdRises_ = settle_;
            settle_ *= 2;
        }
        raisedLast_ = false;
        scale_ = std::max(next, s.minScale);
    } else if (typical < s.targetFrameTime * s.raiseBelow) {
        if (scale_ >= s.maxScale || holdRises_ > 0) return scale_;
        scale_ = Quantise(scale_ + s.step * 1.01f);
        raisedLast_ = true;
    } else {
        raisedLast_ = false;
    }
    return scale_;
}
