#pragma once
// Named resources: JSON documents from the resources folder, and assets and prefabs registered by code
// (procedural meshes, clips, textures, object factories).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"

#include "platform/math/Math.h"

class GameObject;
class Transform;

class Resources {
public:
    // Folder searched for "<name>.json" and "levels/<name>.json".
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    // The folder next to the executable, the source tree's, or $COASTER_RESOURCES.
    static std::filesystem::path DefaultRoot();

    // A JSON document by name. Unknown name, a file larger than `maxBytes`, or bad JSON (too deep, not
    // JSON, a number out of range): none, with the reason naming the file.
    static JsonInput::Result<nlohmann::json> ReadJson(const std::string& name,
                                                     std::size_t maxBytes = static_cast<std::size_t>(-1));
    // ReadJson that logs the reason as one error line.
    static std::optional<nlohmann::json> LoadJson(const std::string& name);
    static bool JsonExists(const std::string& name);

    template <class T>
    static void Register(const std::string& name, std::shared_ptr<T> asset) {
        Assets()[Key{name, std::type_index(typeid(T))}] = std::static_pointer_cast<void>(std::move(asset));
    }
    // Made on first Load and kept.
    template <class T>
    static void RegisterFactory(const std::string& name, std::function<std::shared_ptr<T>()> make) {
        Factories()[Key{name, std::type_index(typeid(T))}] = [make] { return std::static_pointer_cast<void>(make()); };
    }
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        Key k{name, std::type_index(typeid(T))};
        auto it = Assets().find(k);
        if (it != Assets().end()) return std::static_pointer_cast<T>(it->second);
        auto f = Factories().find(k);
        if (f != Factories().end()) {
            auto made = f->second();
            Assets()[k] = made;
            return std::static_pointer_cast<T>(made);
        }
        LogMissing(name);
        return nullptr;
    }
    template <class T>
    static bool Has(const std::string& name) {
        Key k{name, std::type_index(typeid(T))};
        return Assets().count(k) || Factories().count(k);
    }

    // Prefabs: a function that builds the object (inside a build scope, so fields are set before Awake).
    // They belong to the current engine; assets and factories (immutable once made) serve the process.
    using PrefabFactory = std::function<GameObject*()>;
    static void RegisterPrefab(const std::string& name, PrefabFactory make);
    static bool HasPrefab(const std::string& name);
    static GameObject* Instantiate(const std::string& name);
    static GameObject* Instantiate(const std::string& name, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);

    // Drops every registered asset and factory, and the current engine's prefabs (tests).
    static void Clear();

private:
    struct Key {
        std::string name;
        std::type_index type;
        bool operator==(const Key& o) const { return name == o.name && type == o.type; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<std::string>()(k.name) ^ k.type.hash_code(); }
    };
    static std::unordered_map<Key, std::shared_ptr<void>, KeyHash>& Assets();
    static std::unordered_map<Key, std::function<std::shared_ptr<void>()>, KeyHash>& Factories();
    static void LogMissing(const std::string& name);
};
