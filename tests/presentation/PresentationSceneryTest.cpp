/*
 * Builds the scenery for themes 1 to 3 with no level content loaded, runs one frame, and then
 * searches the scene by object name. The checks cover the fog colour, the light, the station and
 * park, and the clearance between props and a straight track line. The theme number and the track
 * start reach the builder through one refs struct.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Light.h"
#include "presentation/PresentationFixture.h"
#include "scenes/PresentationSceneParts.h"
#include "scenes/LevelScene.h"

class PresentationSceneryTest : public PresentationFixture, public ::testing::WithParamInterface<int> {};

// Without level content the look comes from the theme, and the track is taken to run straight ahead.
TEST_P(PresentationSceneryTest, ThemeLookLightsTheSceneAndKeepsPropsOffTheTrack) {
    LevelSceneRefs refs;
    refs.theme = GetParam();
    refs.trackStart = TarWhistle::Track::SimpleTransform(Vector3(5, 0, 5), Quaternion::Euler(0, 30, 0));
    // A known starting colour, so that the inequality below proves the builder wrote the fog.
    RenderSettings::fogColor = Color::black;
    {
        BuildScope scope;
        BuildPresentationScenery(refs);
    }
    Frames(1);
    EXPECT_NE(RenderSettings::fogColor, Color::black);
    EXPECT_NE(FindObjectOfType<Light>(), nullptr);
    ASSERT_NE(GameObject::Find("StartStation"), nullptr);
    GameObject* park = GameObject::Find("Park");
    ASSERT_NE(park, nullptr);
    EXPECT_GE(park->transform()->childCount(), 4);

    int props = 0;
    const Transform* scenery = GameObject::Find("Scenery")->transform();
    for (Transform* t : scenery->children()) {
        const std::string& n = t->gameObject()->name;
        if (n != "TreePine" && n != "TreePineSnow" && n != "TreeRound" && n != "Rock") continue;
        ++props;
        // Distance from the straight track line through the start.
        const Vector3 local = refs.trackStart.rotation * Vector3::forward;
        const Vector3 d = t->position() - refs.trackStart.position;
        const float along = Vector3::Dot(d, local);
        // Taking out the part along the track leaves the sideways offset. A rock 30 ahead and 9
        // aside has an offset of length 9, which passes the limit of 8.
        const Vector3 off = d - local * along;
        if (along > -30.0f && along < 120.0f) {
            EXPECT_GT(std::sqrt(off.x * off.x + off.z * off.z), 8.0f) << n << " at " << t->position();
        }
    }
    // Without a minimum count, the clearance loop would also pass on a scene with no props.
    EXPECT_GT(props, 20);
}

INSTANTIATE_TEST_SUITE_P(Themes, PresentationSceneryTest, ::testing::Values(1, 2, 3));
