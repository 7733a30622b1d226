// The level scene's first-ride switch.
#include <gtest/gtest.h>

#include "level/PrefKeys.h"
#include "menus/MArlowindLevelComparison.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

// One row of the table: the stored theme and level, and which of the two object lists must end up
// active.
struct ComparisonCase {
    int theme, level;
    bool first, others;  // objects1 / objects2 switched on
};

class LevelComparisonTest : public EngineFixture, public ::testing::WithParamInterface<ComparisonCase> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::UseMemoryOnly();
    }
};

TEST_P(LevelComparisonTest, OnlyThemeOneLevelOneGetsTheFirstRideObjects) {
    const ComparisonCase c = GetParam();
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, c.theme);
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, c.level);
    GameObject *a, *b, *kept;
    {
        // The lists are filled in after AddComponent, so the component must not act on them before
        // this scope closes. No frame runs and no method is called between the closing and the
        // checks, so the switch has to be complete by then.
        BuildScope scope;
        a = GameObject::Create("Guide");
        b = GameObject::Create("Props");
        kept = GameObject::Create("AlreadyOn");
        a->SetActive(false);
        b->SetActive(false);
        auto* cmp = GameObject::Create("Cmp")->AddComponent<MArlowindLevelComparison>();
        // The kept object starts active and sits in both lists, so the list that is not chosen
        // contains it too. That list must be left alone, not switched off.
        cmp->objects1 = {a, kept};
        cmp->objects2 = {b, kept};
    }
    EXPECT_EQ(a->activeSelf(), c.first);
    EXPECT_EQ(b->activeSelf(), c.others);
    EXPECT_TRUE(kept->activeSelf()) << "nothing is switched off";
}

INSTANTIATE_TEST_SUITE_P(Table, LevelComparisonTest,
                         ::testing::Values(
                             //             theme level first  others
                             ComparisonCase{1, 1, true, false}, ComparisonCase{2, 1, false, true},
                             ComparisonCase{1, 2, false, true}, ComparisonCase{0, 0, false, true}));

}  // namespace
