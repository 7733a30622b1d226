/*
 * Checks what sets the themes apart: their props, their fog, and what they do to the ground and
 * station of loaded content. Dress does the building for each test, optionally with level content
 * first, and returns the scenery root after one frame. Props are counted by name below that root,
 * while ground colour is judged from the average of a mesh's vertex colours.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/LevelContentBuilder.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "presentation/PresentationFixture.h"
#include "scenes/PresentationSceneParts.h"
#include "scenes/LevelScene.h"

namespace {

// Walks the whole tree and includes the root itself, so a matching object inside another matching
// one counts as two.
int CountNamed(const Transform* root, const std::string& name) {
    int n = root->gameObject()->name == name ? 1 : 0;
    for (Transform* t : root->children()) n += CountNamed(t, name);
    return n;
}

// Averages the vertex colours and sets alpha to 1. The divisor is at least 1, so a mesh without
// colours gives black instead of a division by zero.
Color MeanColour(const Mesh& mesh) {
    Color sum(0, 0, 0, 0);
    for (const Color& c : mesh.colors()) sum = Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, 0);
    const float n = static_cast<float>(std::max<size_t>(1, mesh.colors().size()));
    return Color(sum.r / n, sum.g / n, sum.b / n, 1);
}

}  // namespace

class ThemeLookTest : public PresentationFixture {
protected:
    // The theme's scenery around the given content (built as the controller builds it), one frame run.
    const Transform* Dress(int theme, const std::string& content) {
        LevelSceneRefs refs;
        refs.theme = theme;
        {
            BuildScope scope;
            // An empty name leaves the content fields of the refs at their defaults. Otherwise the
            // content is created first, because the mountain theme repaints its ground and
            // station.
            if (!content.empty()) {
                LevelContentBuilder::Instantiate(content);
                refs.contentValid = true;
                refs.contentName = content;
            }
            BuildPresentationScenery(refs);
        }
        Frames(1);
        GameObject* scenery = GameObject::Find("Scenery");
        // Null when no object of that name exists, so callers that use the result have to check
        // it.
        return scenery ? scenery->transform() : nullptr;
    }
};

// Each theme has its own props: peaks and snowy pines in the mountains, lamps and bunting in the park.
TEST_F(ThemeLookTest, EachThemePlantsItsOwnProps) {
    struct Case {
        int theme;
        int mountains, snowyPines, lamps, bunting;  // 1: some expected, 0: none
    };
    // The numbers are read only as some or none: theme 2 expects at least one mountain and one
    // snowy pine, but no lamps or bunting.
    for (Case c : {Case{1, 0, 0, 0, 0}, Case{2, 1, 1, 0, 0}, Case{3, 0, 0, 1, 1}}) {
        SCOPED_TRACE("theme " + std::to_string(c.theme));
        const Transform* scenery = Dress(c.theme, "");
        ASSERT_NE(scenery, nullptr);
        EXPECT_EQ(CountNamed(scenery, "Mountain") > 0, c.mountains > 0);
        EXPECT_EQ(CountNamed(scenery, "TreePineSnow") > 0, c.snowyPines > 0);
        EXPECT_EQ(CountNamed(scenery, "LampPost") > 0, c.lamps > 0);
        EXPECT_EQ(CountNamed(scenery, "Bunting") > 0, c.bunting > 0);
        // Dress finds the scenery by name, so the old one must be gone, with a frame run, before
        // the next theme is built. Otherwise the search could return the previous theme's root.
        Object::Destroy(scenery->gameObject());
        Frames(1);
    }
}

TEST_F(ThemeLookTest, WithoutContentEachThemeHasItsOwnFog) {
    Color fog[3];
    for (int theme = 1; theme <= 3; ++theme) {
        Dress(theme, "");
        // The fog is a single global value that the next round overwrites, so it is copied right
        // after each build.
        fog[theme - 1] = RenderSettings::fogColor;
    }
    EXPECT_NE(fog[0], fog[1]);
    EXPECT_NE(fog[1], fog[2]);
    // The third pair is needed because the first two would still hold if themes 1 and 3 shared a
    // colour.
    EXPECT_NE(fog[0], fog[2]);
}

// The mountains lay snow over the content's ground and dress its station; the plains keep the green patch.
TEST_F(ThemeLookTest, MountainsRepaintTheGroundWhiteAndDressTheStation) {
    Dress(2, "level1w");
    GameObject* terrain = GameObject::Find("Terrain");
    ASSERT_NE(terrain, nullptr);
    ASSERT_GT(terrain->transform()->childCount(), 0);
    auto* filter = terrain->transform()->GetChild(0)->gameObject()->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    const Color snow = MeanColour(*filter->mesh);
    // Red and blue are the channels that tell snow from grass, since green is high in white as
    // well.
    EXPECT_GT(snow.r, 0.8f);
    EXPECT_GT(snow.b, 0.8f);
    GameObject* station = GameObject::Find("Station1");
    ASSERT_NE(station, nullptr);
    auto* stationMesh = station->GetComponent<MeshFilter>();
    ASSERT_TRUE(stationMesh && stationMesh->mesh);
    // The dressed station is recognised by the name of its mesh, which the theme swaps in on the
    // content's own object.
    EXPECT_EQ(stationMesh->mesh->name, "StationSnow");
}

TEST_F(ThemeLookTest, PlainsKeepTheirGreenGround) {
    Dress(1, "level1w");
    GameObject* terrain = GameObject::Find("Terrain");
    ASSERT_NE(terrain, nullptr);
    ASSERT_GT(terrain->transform()->childCount(), 0);
    auto* filter = terrain->transform()->GetChild(0)->gameObject()->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    const Color grass = MeanColour(*filter->mesh);
    // Green has to beat both other channels, so white or grey ground, with its channels about
    // equal, would fail.
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, grass.b);
}
