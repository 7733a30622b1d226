// Every label of the level's HUD reads against whatever is behind it: its colour against the plates
// and faces drawn under it, laid over the brightest and the darkest the 3D scene can show (snow and sky,
// a tunnel's shade), must keep a contrast ratio of at least 4.5. An outline counts as what is behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level/DriveSceneParts.h"
#include "level/FlowSceneFixture.h"
#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "level/ThemeLevel.h"
#include "menus/MarlowindLevelSelection.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/PresentationSceneParts.h"
#include "scenes/LevelScene.h"

namespace {

// The computation itself, on pairs with known ratios.
TEST(ContrastRatio, MatchesKnownPairs) {
    struct Case {
        Color a, b;
        float ratio;
    } cases[] = {
        {Color::black, Color::white, 21.0f},
        {Color::white, Color::white, 1.0f},
        {Color::FromHex(0x777777), Color::white, 4.48f},  // the usual grey that just fails on white
        {Color::FromHex(0x595959), Color::white, 7.0f},
        {Color::FromHex(0xFF0000), Color::white, 4.0f},
        {Color::FromHex(0x0000FF), Color::white, 8.59f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Color::ContrastRatio(c.a, c.b), c.ratio, 0.02f) << c.a.ToString();
        EXPECT_FLOAT_EQ(Color::ContrastRatio(c.a, c.b), Color::ContrastRatio(c.b, c.a));
    }
    // Half-clear black over white is a mid grey.
    EXPECT_NEAR(Color(0, 0, 0, 0.5f).Over(Color::white).r, 0.5f, 1e-6f);
}

// What lies under `text`, in drawing order: the images of its ancestors, and those drawn before it (or
// before an ancestor) among their siblings that cover its centre.
std::vector<const Image*> LayersBehind(const Text& text) {
    std::vector<const Transform*> chain;
    for (const Transform* t = text.transform(); t; t = t->parent()) chain.push_back(t);
    std::reverse(chain.begin(), chain.end());
    const Vector2 centre = text.GetComponent<RectTransform>()->GetWorldRect().center();
    std::vector<const Image*> layers;
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        if (auto* img = chain[i]->gameObject()->GetComponent<Image>(); img && img->enabled())
            layers.push_back(img);
        for (const Transform* sib : chain[i]->children()) {
            if (sib == chain[i + 1]) break;
            if (!sib->gameObject()->activeSelf()) continue;
            auto* img = sib->gameObject()->GetComponent<Image>();
            auto* rt = sib->gameObject()->GetComponent<RectTransform>();
            if (img && img->enabled() && img->type == Image::Type::Simple && rt &&
                rt->GetWorldRect().Contains(centre))
                layers.push_back(img);
        }
    }
    return layers;
}

// The lowest contrast of the label over the brightest and the darkest scene.
float WorstContrast(const Text& text) {
    float worst = 21.0f;
    for (Color bg : {Color::white, Color::black}) {
        for (const Image* img : LayersBehind(text)) bg = img->color.Over(bg);
        if (text.outlineWidth > 0.0f) bg = text.outlineColor.Over(bg);
        worst = std::min(worst, Color::ContrastRatio(text.color.Over(bg), bg));
    }
    return worst;
}

class HudContrastTest : public FlowSceneFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        FlowSceneFixture::SetUp();
        RegisterLevelScenes();
        RegisterDriveSceneParts();
        RegisterPresentationSceneParts();
    }
    void TearDown() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        FlowSceneFixture::TearDown();
    }
};

TEST_P(HudContrastTest, EveryHudLabelKeepsFourPointFiveToOne) {
    const int theme = GetParam();
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, theme);
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, 2);
    ThemeLevel::Set(theme, 2);
    Open(LevelSceneName(theme));
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    int checked = 0;
    for (Text* t : canvas->GetComponentsInChildren<Text>(true)) {
        if (t->text.empty() || t->color.a < 0.05f) continue;
        ++checked;
        EXPECT_GE(WorstContrast(*t), 4.5f)
            << t->gameObject()->name << " under " << t->transform()->parent()->gameObject()->name << ": \""
            << t->text << "\"";
    }
    EXPECT_GT(checked, 10) << "the HUD's labels were found";
}

INSTANTIATE_TEST_SUITE_P(Themes, HudContrastTest, ::testing::Values(1, 2, 3));

}  // namespace
