#pragma once

#include <filesystem>
#include <string>

// The directory the game keeps its files in (prefs.sqlite, logs, screenshots): `override` (--data-dir) when
// not empty, else $XDG_DATA_HOME/coaster-drive, else $HOME/.local/share/coaster-drive. The directory is
// created if missing; when that fails the path is still returned and the caller's open reports the error.
[[nodiscard]] std::filesystem::path ResolveDataDir(const std::string& override);
