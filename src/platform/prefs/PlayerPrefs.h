#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The game's persistent key-value store: integers and texts by case-sensitive key.
//
// Reads come from an in-memory cache loaded at Open, so they are cheap enough for every frame. Each
// Set/Delete is committed to the file before it returns (WAL, synchronous=FULL), so a crash right after a
// write loses nothing. Storage failures never throw: they are logged and the cached value still applies for
// this run. A file that cannot be opened for writing (read-only disk or folder, full disk) is read
// read-only: its saved values show, new writes stay in memory on top of them, and they are written as soon
// as a later write, Save or Close finds the file writable. Before Open the store runs in memory only.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // Opens (or creates) the store in `file`. A file that is not a sound store is moved aside as
    // "<file>.corrupt-<UTC time>" and a fresh one is made. Returns false when the file cannot be written
    // (the store then reads it read-only, or runs in memory when even that fails).
    static bool Open(const std::filesystem::path& file);
    // Open(dataDir / "prefs.sqlite").
    static bool OpenDefault(const std::filesystem::path& dataDir);
    // Drops any file and clears every key: for tests that want no disk.
    static void UseMemoryOnly();
    // Retries writes that failed, checkpoints and closes the file. Keys stay readable in memory.
    static void Close();
    // True while the store is backed by a file it can write.
    [[nodiscard]] static bool IsPersistent();
    // True once per run, after the store found that progress cannot be saved: the game tells the player.
    [[nodiscard]] static bool TakeCannotSaveNotice();

    // A key holding a text reads as the default here, and vice versa.
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    [[nodiscard]] static bool HasKey(std::string_view key);
    // Every key with its value, in key order (a snapshot of the save).
    using Entry = std::pair<std::string, std::variant<int, std::string>>;
    [[nodiscard]] static std::vector<Entry> Entries();
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes are already durable; this retries any that failed and checkpoints the WAL into the main file.
    static void Save();
};
