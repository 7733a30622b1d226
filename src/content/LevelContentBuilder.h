#pragma once
// Turns LevelContent into objects: a root carrying LevelManager, the pieces with rail and tie meshes and
// their links, the switch, trigger volumes, stations, props, the AI cart and the ground; and registers
// every level file as a prefab so Resources::Instantiate("level1n") builds it.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "content/LevelContent.h"
#include "platform/core/Behaviour.h"

class GameObject;

// The level file a scene build read, kept on an object of that scene: every part of the build, and the
// controller instantiating the content by name later, share this one reading instead of parsing the
// file again (and logging its problems again).
class SceneLevelContent : public Behaviour {
public:
    SceneLevelContent() { SetCallbacks(0); }
    std::string name;                             // the resource name ("level3n")
    std::shared_ptr<const LevelContent> content;  // none: the file did not load
    // The scene's reading of `name` (its content is none when the file did not load), or none when this
    // scene read no such file.
    static const SceneLevelContent* Find(const std::string& name);
};

struct LevelContentBuilder {
    // Builds the content under a new root named after it (inside a build scope) and returns the root,
    // or none when the content cannot be built (logged).
    static GameObject* Build(const LevelContent& content);
    // Load + Build (the scene's own reading when it has one); none (logged) when the file is missing,
    // malformed or incomplete.
    static GameObject* Instantiate(const std::string& name);

    // Lets another part of the game add components to trigger volumes of one name when they are built
    // ("cartPhysicChanger" gets its CartPhysicChanger with params["breakTorque"]). Runs inside the build
    // scope, before Awake. Registering a name again replaces its extension.
    using TriggerExtension = std::function<void(GameObject& volume, const nlohmann::json& params)>;
    static void SetTriggerExtension(const std::string& triggerName, TriggerExtension fn);
    // Whether volumes of this name get an extension when built.
    static bool HasTriggerExtension(const std::string& triggerName);

    // Applies the content's sky, fog and ambient light to the scene's render settings.
    static void ApplyScenery(const LevelSceneryData& scenery);

    // Registers a prefab for every "levels/*.json" file in the resources folder (and the track meshes).
    // Safe to call again.
    static void RegisterLevelPrefabs();
};
