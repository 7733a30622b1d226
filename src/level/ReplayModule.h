#pragma once
// Records every level played and plays recordings back.
//
// Recording: from the level's start it keeps each frame's delta time and every event that reaches the
// input module, with what the level started from; when the level scene is left after a ride it saves
// the ride as the level's last replay, and a completed ride faster than the best one as its best.
//
// Playback: armed with a recording, the next start of that level plays it: the recorded delta times
// drive the frames (the host asks NextFrameTime) and the recorded events are fed where they were,
// while events from the devices are kept from the ride. Watching (from the complete screen) also swaps
// the save for the recorded one for the ride's length and shows the ride through a camera the player
// turns around the train (drag), brings nearer or farther (wheel, pinch) and leaves with Esc.
#include <memory>
#include <optional>
#include <string>

#include "level/Replay.h"
#include "platform/core/Engine.h"
#include "platform/math/Math.h"

class ReplayModule : public EngineModule, public InputRelay {
public:
    // The module of the current engine, when the host runs one.
    static ReplayModule* Get();
    // A level scene starts (after the engine's BeginLevel): playback or recording begins.
    static void LevelStarted(int theme, int level);

    // Plays `r` at the next start of its level. watch: the player watches from the game (the save is
    // swapped for the recorded one until the ride is over, Esc leaves); freeCamera: the picture is
    // drawn from the camera the player turns around the train.
    void Arm(Replay::Recording r, bool watch, bool freeCamera);
    // Loads the level's last replay and starts watching it; false (and why) when there is none to play.
    bool Watch(int theme, int level, std::string* why = nullptr);
    // Whether a replay of the level can be watched.
    static bool CanWatch(int theme, int level);

    bool playing() const { return mode_ == Mode::Playing; }
    bool watching() const { return playing() && watch_; }
    bool freeCamera() const { return playing() && freeCamera_; }
    // The delta time for the next frame: the recorded one while a replay plays, else `live`.
    float NextFrameTime(float live) const;
    // The data directory replays are saved in; empty: none are saved.
    std::filesystem::path dataDir;
    // Who drives the levels recorded from now on (the autoplay driver's policy); empty: the player.
    std::string driver;
    // What the last finished recording was saved as (for tests and the log).
    const std::filesystem::path& lastSaved() const { return lastSaved_; }

    // Engine hooks.
    void SceneLoaded() override;
    void LateFrame() override;
    void Render() override;
    // Input relay.
    void Polling(InputModule& input) override;
    bool Pass(const InputEvent& e, bool polling) override;

    ~ReplayModule() override;

private:
    enum class Mode { Idle, Recording, Playing };
    void StartRecording(int theme, int level);
    void FinishRecording();
    void StartPlayback();
    void StopPlayback();
    void FeedAfter();
    void RestoreCamera();
    void WatchInput(const InputEvent& e);
    void EndWatch();

    Mode mode_ = Mode::Idle;
    bool justStarted_ = false;  // the level scene's own load is still to be reported
    std::string levelScene_;
    Replay::Recording rec_;
    bool overflow_ = false;  // the recording outgrew its caps and is dropped
    std::optional<Replay::Recording> armed_;
    bool armedWatch_ = false, armedCamera_ = false;
    bool watch_ = false, freeCamera_ = false;
    size_t cursor_ = 0;   // the next frame to play
    size_t current_ = 0;  // the frame playing
    std::filesystem::path lastSaved_;
    // The player's own run, put back after watching.
    std::vector<PlayerPrefs::Entry> ownPrefs_;
    bool ownPrefsPersistent_ = false;
    uint64_t ownSeed_ = 1;
    bool leaveWatch_ = false;           // Esc asked to stop watching
    bool earnerPending_ = false;        // the park's earner gets its recorded clock at the next poll
    Ref<Behaviour> pausedEarner_;       // an earner the recorded ride did not have, off while it plays
    std::optional<Vector2> ownEarner_;  // the player's earner's clock and period, put back after watching
    // The free camera: degrees around the train from behind it, degrees above, metres away.
    float yaw_ = 0.0f, pitch_ = 22.0f, distance_ = 14.0f;
    bool dragging_ = false;
    Vector2 dragFrom_;
    std::vector<std::pair<int, Vector2>> fingers_;
    struct SavedCamera {
        Ref<Transform> transform;
        Vector3 position;
        Quaternion rotation;
    };
    std::optional<SavedCamera> camera_;
};
