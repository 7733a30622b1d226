// F3 shows the frame statistics panel over the UI, and hides it again.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Renderer.h"
#include "platform/ui/StatsOverlay.h"

namespace {

TEST(StatsOverlayTest, F3TogglesThePanelOverTheUi) {
    Platform platform(PlatformOptions{true, 1280, 720});
    Engine& engine = platform.engine();
    StatsOverlay* overlay = StatsOverlay::Get();
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->visible);
    engine.RunFrames(2);
    // Baseline of UI draws with the panel hidden. The test compares against it instead of a fixed
    // number, so other UI drawn in the scene does not matter.
    const int plain = platform.renderer()->stats().uiPass.draws;
    platform.scripted()->TapKey(KeyCode::F3);
    engine.RunFrames(2);
    EXPECT_TRUE(overlay->visible);
    EXPECT_GT(platform.renderer()->stats().uiPass.draws, plain);
    EXPECT_GT(platform.renderer()->stats().uiPass.triangles, 20) << "a panel and its text";
    platform.scripted()->TapKey(KeyCode::F3);
    engine.RunFrames(2);
    EXPECT_FALSE(overlay->visible);
    // Back to exactly the baseline: a hidden panel must not leave even one draw behind.
    EXPECT_EQ(platform.renderer()->stats().uiPass.draws, plain);
}

TEST(StatsOverlayTest, ThePanelShowsTheLastFullSecond) {
    Platform platform(PlatformOptions{true, 1280, 720});
    StatsOverlay* overlay = StatsOverlay::Get();
    ASSERT_TRUE(overlay);
    RenderStats s;
    s.mainPass.draws = 40;
    // Half a second is not enough for a summary. The second call brings the total to 1.0, which
    // closes the period with 2 frames.
    overlay->AddFrame(0.5, s);
    EXPECT_FALSE(overlay->summary());
    overlay->AddFrame(0.5, s);
    ASSERT_TRUE(overlay->summary());
    EXPECT_EQ(overlay->summary()->frames, 2);
    // Draws are averaged per frame: (40 + 40) / 2 = 40, where a plain sum would give 80.
    EXPECT_NEAR(overlay->summary()->main.draws, 40, 1e-9);
    DrawList2D list;
    // The panel is drawn straight into a local list, so its vertices are the only ones counted. At
    // six per quad, the bound below means more than 100 glyphs.
    overlay->DrawPanel(list);
    // Four lines of figures: far more glyph quads than the measuring notice's.
    EXPECT_GT(list.vertices().size(), 6u * 100);
}

}  // namespace
