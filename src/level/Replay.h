#pragma once
// A recorded level: what the game consumed from the level's start, frame by frame (each frame's
// delta time and the input events fed to the input module, while it polled or between frames), with
// what the level started from: the seed, the theme and level, the screen, the save's keys and the held
// input. Played back into the same game version it gives the same ride.
//
// The file is little-endian binary: a magic and format number, the header, the frames, and a checksum
// of everything before it. A reader refuses a file that is not whole or sound, or that was written by
// another game version, with a message for the player.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputModule.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Replay {

inline constexpr uint16_t kFormat = 1;
inline constexpr size_t kMaxFileBytes = 8u << 20;
inline constexpr size_t kMaxFrames = 400000;  // over 6 hours at 60 frames a second
inline constexpr size_t kMaxEvents = 400000;  // in all
inline constexpr size_t kMaxFrameEvents = 4096;
inline constexpr size_t kMaxPrefs = 20000;
inline constexpr size_t kMaxKeyBytes = 1024;
inline constexpr size_t kMaxTextBytes = 1u << 20;
inline constexpr float kMaxFrameTime = 0.25f;  // s

// One frame: its delta time and where its events sit in Recording::events.
struct Frame {
    float dt = 0.0f;      // s, as handed to the engine
    uint32_t first = 0;   // index of its first event
    uint16_t polled = 0;  // events fed while the backend polled, from `first`
    uint16_t after = 0;   // events fed after the frame, following those
};

struct Recording {
    std::string gameVersion;
    uint64_t seed = 1;
    int theme = 1, level = 1;
    int width = 1280, height = 720;  // screen pixels; pointer positions depend on them
    float fixedDeltaTime = 0.02f;    // s
    float timeScale = 1.0f;
    HeldInput input;                        // held at the level's start
    std::vector<PlayerPrefs::Entry> prefs;  // the save at the level's start
    // The park's coin earner, when one ran: it pays during the ride by its own clock.
    bool earner = false;
    float earnerElapsed = 0.0f;    // s since its last payout
    float earnerInterval = 60.0f;  // s per payout
    bool completed = false;        // the ride reached the park
    float rideSeconds = 0.0f;      // s the ride took (a completed ride's time)
    std::string driver;            // who drove: the autoplay driver's policy, empty for a player
    std::vector<Frame> frames;
    std::vector<InputEvent> events;

    // Appends an event to the last frame (which must exist).
    bool Add(const InputEvent& e, bool afterFrame);
};

[[nodiscard]] std::string Serialize(const Recording& r);
// The checksum the file ends with, over the bytes before it.
[[nodiscard]] uint32_t Checksum(std::string_view bytes);

struct ParseResult {
    std::optional<Recording> recording;
    std::string error;  // why it was refused, for the player
};
// Reads a replay's bytes; any version of the game may be named in it.
[[nodiscard]] ParseResult Parse(std::string_view bytes);
// Reads the file and refuses one from a game version other than `version`.
[[nodiscard]] ParseResult Load(const std::filesystem::path& file, std::string_view version);
// Writes through a temporary file renamed over `file`, so a reader sees the old or the new one whole.
bool Save(const std::filesystem::path& file, const Recording& r);

// The data directory's replays of a level: the last ride and the fastest completed one.
std::filesystem::path LastFile(const std::filesystem::path& dataDir, int theme, int level);
std::filesystem::path BestFile(const std::filesystem::path& dataDir, int theme, int level);

}  // namespace Replay
