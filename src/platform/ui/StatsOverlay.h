#pragma once
// The frame statistics of the last second: written to the log once a second when asked (--stats), and
// shown in a panel at the top left of the window while F3 has it on.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/FrameStats.h"

class DrawList2D;
class Font;

class StatsOverlay : public EngineModule {
public:
    // The module of the current engine, or none.
    static StatsOverlay* Get();

    bool logEachSecond = false;
    bool visible = false;

    // Measures the frame since the last call, takes F3 and draws the panel; after the UI so it is on top.
    void LateFrame() override;
    // Adds one frame's wall time and the renderer's figures; logs a finished second when asked.
    void AddFrame(double seconds, const RenderStats& stats);
    // The panel's triangles, as the frame would draw them.
    void DrawPanel(DrawList2D& out);

    // The last full second, if one has passed.
    const std::optional<FrameStatsSummary>& summary() const { return summary_; }

private:
    FrameStatsWindow window_;
    std::optional<FrameStatsSummary> summary_;
    std::optional<std::chrono::steady_clock::time_point> last_;
    std::shared_ptr<Font> font_;
};
