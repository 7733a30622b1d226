#pragma once
// Frame times and what each pass drew, gathered over a span of wall time (a second by default) and told
// as one summary: the log line of --stats and the panel F3 shows.
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

struct FrameStatsSummary {
    struct Pass {
        double draws = 0, triangles = 0, stateChanges = 0;  // means per frame
    };
    int frames = 0;
    double seconds = 0.0;  // wall time the frames took
    double meanMs = 0.0, p95Ms = 0.0;
    Pass main, shadow, ui;
    int keptShadowRedraws = 0;  // frames that drew the kept shadow map of unmoving casters again

    double fps() const { return seconds > 0.0 ? frames / seconds : 0.0; }
    // "60.0 fps, frame 16.6 ms mean 17.9 ms p95; main 120 draws 80.1k tris 310 changes; shadow ...; ui ..."
    std::string Line() const;
    // The same figures one topic a line, for the panel.
    std::vector<std::string> Lines() const;
};

class FrameStatsWindow {
public:
    explicit FrameStatsWindow(double spanSeconds = 1.0) : span_(spanSeconds) {}
    // One frame: the wall time it took and what it drew. True when the span is full: the summary of those
    // frames is then in last() and the next frame starts a new span.
    bool Add(double frameSeconds, const RenderStats& stats);
    const FrameStatsSummary& last() const { return last_; }

private:
    double span_;
    std::vector<double> times_;
    double total_ = 0.0;
    FrameStatsSummary sum_;
    FrameStatsSummary last_;
};
