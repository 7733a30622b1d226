#pragma once
// Chooses the renderer's render scale from measured frame times, as an engine on a weak GPU does: when the
// typical frame runs over the budget the scale drops at once (by as much as the pixels need, the work
// taken as proportional to them), when frames have plenty of room it creeps back up a small step at a
// time. Each change waits for a new run of frames drawn at it, and a rise that had to be undone waits
// longer before the next one, so the scale settles instead of swinging.
#include <array>

class DynamicResolution {
public:
    struct Settings {
        float targetFrameTime = 1.0f / 30.0f;  // s; the frame time the scale is chosen for
        float minScale = 0.5f;                 // below this the picture gets too coarse to read
        float maxScale = 1.0f;
        float step = 0.05f;       // scales are whole steps, so the scene's target is not made for every frame
        float lowerAbove = 1.1f;  // a typical frame over this share of the target lowers the scale
        float raiseBelow = 0.7f;  // ...under this share raises it (a step up costs about a fifth more pixels)
        int frames = 10;          // frames judged together; the typical one is their median
        float hitch = 0.5f;       // s; a longer frame (loading, a page in the background) is not judged
        int settleJudgements = 4; // after an undone rise, judgements to wait before the next; doubles each time
    };

    DynamicResolution() : DynamicResolution(Settings{}) {}
    explicit DynamicResolution(const Settings& settings);

    // Adds one frame's duration (s, from one frame's start to the next) and returns the scale to draw at.
    float AddFrame(float seconds);
    [[nodiscard]] float scale() const { return scale_; }
    [[nodiscard]] const Settings& settings() const { return settings_; }

private:
    float Quantise(float scale) const;

    Settings settings_;
    float scale_ = 1.0f;
    std::array<float, 64> window_{};  // frame times of the run being gathered
    int count_ = 0;
    bool raisedLast_ = false;  // the last change was a rise
    int holdRises_ = 0;        // judgements left before a rise is allowed
    int settle_ = 0;           // the wait after the next undone rise
};
