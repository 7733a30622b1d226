// Where a panel goes beside the medium rectangle and below the top banners' strip, for windows of
// different shapes; and the control that keeps below the strip.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "scenes/AdSafeArea.h"
#include "scenes/BelowTopBanner.h"

namespace {

struct PlaceCase {
    const char* name;
    Rect screen, medium;
    float stripHeight;  // 0: no strip
    Vector2 design;
    float gap;
    float scale;       // expected
    const char* side;  // where the region lies: "right", "above" or "all"
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class AdSafeAreaPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(AdSafeAreaPlace, PanelFitsTheRoomiestFreeSide) {
    const PlaceCase& c = GetParam();
    const Rect strip(0, c.screen.height - c.stripHeight, c.screen.width, c.stripHeight);
    const auto p =
        AdSafeArea::Place(c.screen, c.medium, c.stripHeight > 0 ? &strip : nullptr, c.design, c.gap);
    EXPECT_NEAR(p.scale, c.scale, 1e-3f);

    const Rect& r = p.region;
    EXPECT_GE(r.xMin(), c.screen.xMin() + c.gap - 1e-3f);
    EXPECT_LE(r.xMax(), c.screen.xMax() - c.gap + 1e-3f);
    EXPECT_GE(r.yMin(), c.screen.yMin() + c.gap - 1e-3f);
    EXPECT_LE(r.yMax(), c.screen.yMax() - c.gap + 1e-3f);
    EXPECT_FALSE(r.Overlaps(c.medium)) << r;
    if (c.stripHeight > 0) {
        EXPECT_FALSE(r.Overlaps(strip)) << r;
    }
    // The panel at that scale fits the region.
    EXPECT_LE(c.design.x * p.scale, r.width + 1e-3f);
    EXPECT_LE(c.design.y * p.scale, r.height + 1e-3f);

    const std::string side = c.side;
    if (side == "right") {
        EXPECT_NEAR(r.xMin(), c.medium.xMax() + c.gap, 1e-3f);
    } else if (side == "above") {
        EXPECT_NEAR(r.yMin(), c.medium.yMax() + c.gap, 1e-3f);
    } else {
        EXPECT_NEAR(r.width, c.screen.width - 2 * c.gap, 1e-3f);
    }
}

// Pixel sizes as the local network draws the ads (the shorter side is 360 dp; the strip is the 54 dp
// adaptive banner); designs are a 700 × 900 panel at each window's canvas scale.
INSTANTIATE_TEST_SUITE_P(
    Table, AdSafeAreaPlace,
    ::testing::Values(
        //        name              screen                  medium                stripH  design gap  scale
        //        side
        PlaceCase{"Wide1280x720",
                  {0, 0, 1280, 720},
                  {0, 0, 600, 500},
                  108,
                  {467, 600},
                  20,
                  (720 - 108 - 2 * 20) / 600.0f,
                  "right"},
        PlaceCase{"Square1024x768",
                  {0, 0, 1024, 768},
                  {0, 0, 640, 533.33f},
                  115.2f,
                  {431, 554},
                  21.33f,
                  (1024 - 640 - 2 * 21.33f) / 431.0f,
                  "right"},
        PlaceCase{"RoomyDesignIsNotEnlarged",
                  {0, 0, 1920, 1080},
                  {0, 0, 900, 750},
                  162,
                  {200, 200},
                  30,
                  1.0f,
                  "right"},
        PlaceCase{
            "PortraitGoesAbove", {0, 0, 720, 1280}, {0, 0, 600, 500}, 108, {431, 554}, 20, 1.0f, "above"},
        PlaceCase{"NoAdUsesTheWholeScreen",
                  {0, 0, 800, 600},
                  {0, 0, 0, 0},
                  0,
                  {1000, 400},
                  10,
                  780.0f / 1000.0f,
                  "all"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdSafeAreaPlace, NoRoomAtAllGivesScaleZero) {
    const Rect screen(0, 0, 300, 200);
    const auto p = AdSafeArea::Place(screen, Rect(0, 0, 300, 200), nullptr, {100, 100}, 5);
    EXPECT_FLOAT_EQ(p.scale, 0.0f);
}

class AdSafeAreaScene : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
    }
    void TearDown() override { platform.reset(); }
    std::unique_ptr<Platform> platform;
};

TEST_F(AdSafeAreaScene, PanelSitsRightOfTheMediumRectangleAndAPageShrunkToNothingLeavesItBe) {
    Canvas* canvas = UIFactory::CreateCanvas("C");
    RectTransform* page = UIFactory::CreateRect("Page", canvas->transform());
    page->Stretch();
    RectTransform* panel =
        UIFactory::CreateRect("Panel", page->transform(), {0.5f, 0.5f}, {0, 0}, {700, 900});
    panel->gameObject()->AddComponent<AdSafeArea>();
    platform->engine().RunFrames(1);

    // No ad services: the ads' places as the manager gives them, 2 px per dp at this size.
    const Rect medium = AdSafeArea::MediumRectangleRect();
    EXPECT_EQ(medium, Rect(0, 0, 600, 500));
    EXPECT_NEAR(AdSafeArea::TopStrip().height, 108.0f, 1e-3f);
    const Rect r = panel->GetWorldRect();
    EXPECT_FALSE(r.Overlaps(medium)) << r;
    EXPECT_FALSE(r.Overlaps(AdSafeArea::TopStrip())) << r;
    EXPECT_GT(r.xMin(), 600.0f);
    EXPECT_LE(r.xMax(), 1280.0f);

    const Vector2 placed = panel->anchoredPosition;
    page->transform()->localScale = Vector3::zero;
    platform->engine().RunFrames(2);
    EXPECT_EQ(panel->anchoredPosition, placed);
    page->transform()->localScale = Vector3::one;
    platform->engine().RunFrames(1);
    EXPECT_EQ(panel->GetWorldRect(), r);
}

TEST_F(AdSafeAreaScene, TopControlKeepsItsOffsetBelowTheStrip) {
    Canvas* canvas = UIFactory::CreateCanvas("C");
    RectTransform* button =
        UIFactory::CreateRect("Btn", canvas->transform(), {0.0f, 1.0f}, {110, -110}, {150, 150});
    button->gameObject()->AddComponent<BelowTopBanner>();
    platform->engine().RunFrames(2);
    // 1280 × 720 draws 1920 × 1080 canvas units: the strip's 108 px are 162 units.
    EXPECT_NEAR(button->anchoredPosition.x, 110.0f, 1e-3f);
    EXPECT_NEAR(button->anchoredPosition.y, -110.0f - 162.0f, 1e-2f);
    EXPECT_LE(button->GetWorldRect().yMax(), AdSafeArea::TopStrip().yMin() + 1e-3f);

    // A new screen size moves the strip and the canvas scale: the button fits itself again.
    Screen::width = 1600;
    Screen::height = 1200;
    platform->engine().RunFrames(2);
    const float unit = std::fabs(canvas->GetComponent<RectTransform>()->GetLayout().scale.y);
    EXPECT_NEAR(button->anchoredPosition.y, -110.0f - AdSafeArea::TopStrip().height / unit, 1e-2f);
    EXPECT_LE(button->GetWorldRect().yMax(), AdSafeArea::TopStrip().yMin() + 1e-3f);
    Screen::width = 1280;
    Screen::height = 720;
}

}  // namespace
