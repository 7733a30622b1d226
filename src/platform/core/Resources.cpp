/*
 * Locates the resources folder, reads JSON from it, and keeps the tables of registered assets and
 * prefabs. A JSON name goes through FindJson, which looks under Root(), and then to the parser;
 * ReadJson returns a failure in its result, while LoadJson logs it. Prefabs sit in a table per
 * engine and the asset tables serve the process, so a prefab must be registered under the same
 * engine that later instantiates it.
 */
#include "platform/core/Resources.h"

#include <unistd.h>

#include "platform/core/Engine.h"

namespace {
std::filesystem::path g_root;
// Prefabs build objects of the engine they were registered with, so each engine has its own.
struct PrefabTable {
    std::unordered_map<std::string, Resources::PrefabFactory> factories;
};
std::unordered_map<std::string, Resources::PrefabFactory>& Prefabs() { return EngineLocal<PrefabTable>().factories; }
}  // namespace

std::unordered_map<Resources::Key, std::shared_ptr<void>, Resources::KeyHash>& Resources::Assets() {
    static std::unordered_map<Key, std::shared_ptr<void>, KeyHash> a;
    return a;
}

std::unordered_map<Resources::Key, std::function<std::shared_ptr<void>()>, Resources::KeyHash>&
Resources::Factories() {
    static std::unordered_map<Key, std::function<std::shared_ptr<void>()>, KeyHash> f;
    return f;
}

void Resources::LogMissing(const std::string& name) { Log::Error("Resource not found: " + name); }

void Resources::SetRoot(const std::filesystem::path& root) { g_root = root; }

const std::filesystem::path& Resources::Root() {
    // An empty root means not yet chosen. The answer is kept, so a later change of the environment
    // variable has no effect; SetRoot with an empty path makes the next call search again.
    if (g_root.empty()) g_root = DefaultRoot();
    return g_root;
}

std::filesystem::path Resources::DefaultRoot() {
    if (const char* env = std::getenv("COASTER_RESOURCES"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the executable's folder and stops before the filesystem root; the nearest
        // folder that holds levels wins. For /usr/bin/game it tries /usr/bin/resources,
        // /usr/bin/share/coaster-drive/resources, then the same two under /usr.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            for (auto cand : {dir / "resources", dir / "share" / "coaster-drive" / "resources"})
                if (std::filesystem::is_directory(cand / "levels", ec)) return cand;
        }
    }
#ifdef COASTER_SOURCE_RESOURCES
    return COASTER_SOURCE_RESOURCES;
#else
    return "resources";
#endif
}

namespace {
std::optional<std::filesystem::path> FindJson(const std::string& name) {
    // Names are plain resource names, never paths: nothing outside the folder can be reached.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return std::nullopt;
    std::error_code ec;
    // A file directly in the root hides one of the same name under levels.
    for (auto cand : {Resources::Root() / (name + ".json"), Resources::Root() / "levels" / (name + ".json")})
        if (std::filesystem::is_regular_file(cand, ec)) return cand;
    return std::nullopt;
}
}  // namespace

bool Resources::JsonExists(const std::string& name) { return FindJson(name).has_value(); }

JsonInput::Result<nlohmann::json> Resources::ReadJson(const std::string& name, std::size_t maxBytes) {
    auto path = FindJson(name);
    if (!path) {
        JsonInput::Result<nlohmann::json> out;
        out.error = "not found (looked in " + Root().string() + ")";
        return out;
    }
    auto read = JsonInput::ParseFile(*path, maxBytes);
    if (!read) read.error = path->string() + ": " + read.error;
    return read;
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& name) {
    auto read = ReadJson(name);
    if (!read) {
        Log::Error("Resource " + name + ": " + read.error);
        return std::nullopt;
    }
    return std::move(read.doc);
}

void Resources::RegisterPrefab(const std::string& name, PrefabFactory make) { Prefabs()[name] = std::move(make); }

bool Resources::HasPrefab(const std::string& name) { return Prefabs().count(name) != 0; }

GameObject* Resources::Instantiate(const std::string& name) {
    auto it = Prefabs().find(name);
    if (it == Prefabs().end()) {
        LogMissing(name);
        return nullptr;
    }
    BuildScope scope;
    return it->second();
}

GameObject* Resources::Instantiate(const std::string& name, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent) {
    auto it = Prefabs().find(name);
    if (it == Prefabs().end()) {
        LogMissing(name);
        return nullptr;
    }
    // Stays open until the return, so the parent and pose below are set inside it too.
    BuildScope scope;
    GameObject* go = it->second();
    if (go) {
        // Parent first, since the world pose is turned into local values through it; in the other
        // order those numbers would end up read as relative to the parent.
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetPositionAndRotation(position, rotation);
    }
    return go;
}

// The chosen root stays, and assets handed out by Load live on with whoever still holds them.
void Resources::Clear() {
    Assets().clear();
    Factories().clear();
    Prefabs().clear();
}
