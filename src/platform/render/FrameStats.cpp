/*
 * Collects per-frame times and draw counts until their summed time reaches the span, then turns
 * them into one summary. Each Add stores the frame's time and adds its counts to a running sum;
 * the call that fills the span copies that sum, works out means and the 95th percentile, publishes
 * the result in last_ and resets for the next span. Lines formats a summary by topic, and Line
 * joins those texts with semicolons.
 */
#include "platform/render/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The unit is chosen before rounding: 9999 prints in full, 12345 as 12.3k and 2500000 as 2.50M.
std::string Count(double v) {
    char buf[32];
    if (v >= 1e6)
        std::snprintf(buf, sizeof buf, "%.2fM", v / 1e6);
    else if (v >= 1e4)
        std::snprintf(buf, sizeof buf, "%.1fk", v / 1e3);
    else
        std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

std::string PassText(const char* name, const FrameStatsSummary::Pass& p) {
    return std::string(name) + " " + Count(p.draws) + " draws " + Count(p.triangles) + " tris " +
           Count(p.stateChanges) + " changes";
}

void Accumulate(FrameStatsSummary::Pass& into, const PassStats& p) {
    into.draws += p.draws;
    into.triangles += static_cast<double>(p.triangles);
    into.stateChanges += p.stateChanges;
}

void Divide(FrameStatsSummary::Pass& p, int n) {
    p.draws /= n;
    p.triangles /= n;
    p.stateChanges /= n;
}

}  // namespace

std::vector<std::string> FrameStatsSummary::Lines() const {
    char head[96];
    std::snprintf(head, sizeof head, "%.1f fps, frame %.1f ms mean %.1f ms p95", fps(), meanMs, p95Ms);
    return {head, PassText("main", main), PassText("shadow", shadow) + " (" + std::to_string(keptShadowRedraws) +
                                                                          " kept-map redraws)",
            PassText("ui", ui)};
}

std::string FrameStatsSummary::Line() const {
    std::string out;
    for (const std::string& l : Lines()) out += (out.empty() ? "" : "; ") + l;
    return out;
}

bool FrameStatsWindow::Add(double frameSeconds, const RenderStats& s) {
    // Written as a negation so that NaN fails it too. Such a frame counts as zero time, but its
    // draws still enter the means.
    if (!(frameSeconds >= 0.0) || !std::isfinite(frameSeconds)) frameSeconds = 0.0;
    times_.push_back(frameSeconds);
    total_ += frameSeconds;
    Accumulate(sum_.main, s.mainPass);
    Accumulate(sum_.shadow, s.shadowPass);
    Accumulate(sum_.ui, s.uiPass);
    sum_.keptShadowRedraws += s.staticShadowsDrawn ? 1 : 0;
    if (total_ < span_) return false;

    // The copy carries keptShadowRedraws, which stays a total for the span while the passes become
    // means.
    FrameStatsSummary out = sum_;
    const int n = static_cast<int>(times_.size());
    out.frames = n;
    out.seconds = total_;
    out.meanMs = total_ / n * 1000.0;
    // Nearest rank: the smallest time that at least 95 % of the frames do not exceed.
    const size_t rank = static_cast<size_t>(std::ceil(0.95 * n)) - 1;
    // This reorders times_, which is harmless because the list is cleared below. With 10 frames
    // the rank is 9, the slowest one.
    std::nth_element(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(rank), times_.end());
    out.p95Ms = times_[rank] * 1000.0;
    Divide(out.main, n);
    Divide(out.shadow, n);
    Divide(out.ui, n);
    last_ = out;
    times_.clear();
    total_ = 0.0;
    sum_ = {};
    return true;
}
