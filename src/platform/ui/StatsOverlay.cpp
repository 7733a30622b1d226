/*
 * Measures the wall time between LateFrame calls, feeds it into a window together with the
 * renderer's figures, and draws the latest summary as text on a dark panel. AddFrame replaces the
 * summary only when the window reports a finished stretch, so the numbers hold still in between.
 * DrawPanel places the glyphs itself, in screen pixels with the origin at the bottom left.
 */
#include "platform/ui/StatsOverlay.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

StatsOverlay* StatsOverlay::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<StatsOverlay>() : nullptr;
}

void StatsOverlay::LateFrame() {
    const auto now = std::chrono::steady_clock::now();
    // The first call has no earlier time to measure from, so it adds no frame.
    if (last_) {
        Renderer* r = Engine::Current() ? Engine::Current()->GetModule<Renderer>() : nullptr;
        // The renderer's figures are those of the frame drawn last, which this interval ends.
        AddFrame(std::chrono::duration<double>(now - *last_).count(), r ? r->stats() : RenderStats{});
    }
    last_ = now;
    if (Input::GetKeyDown(KeyCode::F3)) visible = !visible;
    // Only the drawing depends on visible. Frames are measured while the panel is hidden too, so
    // its figures are current when it is switched on.
    if (visible && !Renderer::NothingDrawn()) DrawPanel(DrawList2D::Main());
}

void StatsOverlay::AddFrame(double seconds, const RenderStats& stats) {
    if (!window_.Add(seconds, stats)) return;
    summary_ = window_.last();
    if (logEachSecond) Log::Info("Frame stats: " + summary_->Line());
}

void StatsOverlay::DrawPanel(DrawList2D& out) {
    if (!font_) font_ = Font::Default();
    // font_ stays null here, so the next call asks for the default font again.
    if (!font_) return;
    const std::vector<std::string> lines =
        summary_ ? summary_->Lines() : std::vector<std::string>{"Frame stats: measuring the first second"};
    constexpr float kSize = 16.0f, kPad = 8.0f;
    const int bucket = Font::BucketFor(kSize);
    // Glyph quads come in the bucket's pixels and are scaled to the text size: a bucket of 32
    // would give 0.5.
    const float k = kSize / static_cast<float>(bucket);
    const float pitch = font_->LineHeight(kSize);
    float width = 0.0f;
    for (const std::string& l : lines) width = std::max(width, font_->MeasureText(l, kSize).x);
    const float height = pitch * static_cast<float>(lines.size());
    const float top = static_cast<float>(Screen::height) - kPad;
    // One kPad separates the panel from the window's edges and another separates the text from the
    // panel's, which is why the pen starts at 2 * kPad.
    out.AddQuad(Rect(kPad, top - height - 2 * kPad, width + 2 * kPad, height + 2 * kPad), Color(0, 0, 0, 0.6f));

    struct Placed {
        Rect quad, atlas;
    };
    // Atlas rects are held in pixels until the last loop divides them by the texture's size.
    std::vector<Placed> glyphs;
    float baseline = top - kPad - font_->Ascent(kSize);
    for (const std::string& l : lines) {
        float pen = 2 * kPad;
        // Zero marks the start of a line, so no kerning is applied across a line break.
        char32_t prev = 0;
        for (char32_t cp : Utf8::Decode(l)) {
            if (prev) pen += font_->Kerning(prev, cp, kSize);
            const Font::Glyph& g = font_->GetGlyph(cp, bucket);
            if (!g.empty)
                glyphs.push_back({Rect(pen + g.quad.x * k, baseline + g.quad.y * k, g.quad.width * k, g.quad.height * k),
                                  g.atlas});
            pen += font_->Advance(cp, kSize);
            prev = cp;
        }
        baseline -= pitch;
    }
    // The atlas may have grown while baking: its size is read after every glyph is in.
    const auto& tex = font_->AtlasTexture(bucket);
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    for (const Placed& g : glyphs)
        out.AddQuad(g.quad, Color(1, 1, 0.85f, 1), tex,
                    Rect(g.atlas.x / tw, g.atlas.y / th, g.atlas.width / tw, g.atlas.height / th));
}
