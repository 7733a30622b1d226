// What the game registers while one engine runs (level scene parts, trigger extensions and their
// names, prefabs and their counters, shared looks) stays with that engine: a second platform in the
// same process starts as the first one did.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/LevelContentBuilder.h"
#include "content/models/ModelParts.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/LevelScene.h"

namespace {

std::unique_ptr<Platform> Fresh() { return std::make_unique<Platform>(PlatformOptions{true, 320, 240}); }

// The meshes a prefab's first instance draws and the tint each is drawn with: what its looks are made of.
std::vector<std::string> FirstInstanceMeshes(const std::string& prefab) {
    std::vector<std::string> names;
    GameObject* go = Resources::Instantiate(prefab);
    if (!go) return names;
    for (MeshFilter* f : go->GetComponentsInChildren<MeshFilter>(true)) {
        std::string look = f->mesh ? f->mesh->name : std::string();
        if (auto* r = f->GetComponent<MeshRenderer>())
            look += " " + std::to_string(r->tint.r) + "," + std::to_string(r->tint.g) + "," +
                    std::to_string(r->tint.b);
        names.push_back(look);
    }
    return names;
}

struct Registry {
    const char* name;
    std::function<void()> addInFirst;      // registers something while the first engine runs
    std::function<bool()> presentInNext;   // whether a later engine sees it
};

}  // namespace

TEST(EngineIsolation, WhatOneEngineRegistersIsGoneInTheNext) {
    const Registry registries[] = {
        {"a level scene part", [] { AddLevelScenePart("OnlyInFirst", 950, [](LevelSceneRefs&) {}); },
         [] {
             auto names = LevelScenePartNames();
             return std::find(names.begin(), names.end(), "OnlyInFirst") != names.end();
         }},
        {"a trigger extension and its name",
         [] { LevelContentBuilder::SetTriggerExtension("OnlyInFirst", [](GameObject&, const nlohmann::json&) {}); },
         [] { return LevelContentBuilder::HasTriggerExtension("OnlyInFirst"); }},
        {"a prefab", [] { Resources::RegisterPrefab("OnlyInFirst", [] { return GameObject::Create("x"); }); },
         [] { return Resources::HasPrefab("OnlyInFirst"); }},
    };
    for (const Registry& r : registries) {
        SCOPED_TRACE(r.name);
        {
            auto first = Fresh();
            r.addInFirst();
            EXPECT_TRUE(r.presentInNext());  // seen by the engine it was added to
        }
        auto next = Fresh();
        EXPECT_FALSE(r.presentInNext());
    }
}

// The game's own registrations are made anew for each engine, so each starts from the same state.
TEST(EngineIsolation, EachEngineStartsTheGamesSequencesAndLooksAfresh) {
    std::vector<std::string> firstRider;
    std::shared_ptr<Material> firstLook;
    {
        auto first = Fresh();
        firstRider = FirstInstanceMeshes("Person");
        FirstInstanceMeshes("Person");  // the sequence moves on within one engine
        firstLook = ModelParts::Painted(0.6f);
        EXPECT_EQ(ModelParts::Painted(0.6f), firstLook);  // alike renderers share one look
        EXPECT_NE(FirstInstanceMeshes("Person"), firstRider);
    }
    auto next = Fresh();
    ASSERT_FALSE(firstRider.empty());
    EXPECT_EQ(FirstInstanceMeshes("Person"), firstRider);
    EXPECT_NE(ModelParts::Painted(0.6f), firstLook);
    EXPECT_TRUE(Resources::HasPrefab("Coaster1"));
}
