/*
 * Resolves the game's data directory from the first source that gives a path, or makes a fresh
 * temporary one. Filesystem errors are reported through error codes, so callers check the returned
 * path instead of catching.
 */
#include "platform/prefs/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace {

// Relative values are ignored, as the XDG base directory rules ask.
std::filesystem::path AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path{};
}

std::filesystem::path HomeDir() {
    if (auto home = AbsoluteEnv("HOME"); !home.empty()) return home;
    // A service or a stripped-down shell may run us without HOME.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        // Copied into a path here, as a later getpwuid call may overwrite the entry.
        return entry->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::string& override) {
    std::filesystem::path dir;
    if (!override.empty()) {
        // Unlike the environment values, a relative override is accepted and resolves against the
        // working directory.
        dir = override;
    } else if (auto xdg = AbsoluteEnv("XDG_DATA_HOME"); !xdg.empty()) {
        dir = xdg / "coaster-drive";
    } else if (auto home = HomeDir(); !home.empty()) {
        dir = home / ".local" / "share" / "coaster-drive";
    } else {
        // With no home known, this falls back to the working directory.
        dir = "coaster-drive";
    }
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

std::filesystem::path MakeTemporaryDataDir() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    std::string pattern = (base / "coaster-drive-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern then holds the created directory's name.
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}
