#pragma once

#include <filesystem>
#include <string>

// The directory the game keeps its files in (prefs.sqlite, logs, screenshots): `override` (--data-dir) when
// not empty, else $XDG_DATA_HOME/coaster-drive, else $HOME/.local/share/coaster-drive. The directory is
// created if missing; when that fails the path is still returned and the caller's open reports the error.
[[nodiscard]] std::filesystem::path ResolveDataDir(const std::string& override);

// A new empty directory under the system's temporary directory, for a run that must not touch the
// player's own files; empty when none could be made.
[[nodiscard]] std::filesystem::path MakeTemporaryDataDir();
