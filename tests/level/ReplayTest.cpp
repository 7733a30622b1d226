// The replay file and its playback at the input module: what is written reads back the same, anything
// broken or hostile is refused with a reason, and a played replay feeds its own events where they were
// recorded while the devices' events stay out.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "level/Replay.h"
#include "level/ReplayModule.h"
#include "platform/Platform.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInputBackend.h"

namespace {

namespace fs = std::filesystem;

// A small ride with an event of every kind, a number and a text in the save, and held input.
Replay::Recording SampleRecording() {
    Replay::Recording r;
    r.gameVersion = COASTER_VERSION;
    // The seed uses the upper 32 bits as well, so a reader that kept only the lower half would be
    // caught.
    r.seed = 0xFEEDFACECAFEBEEFull;
    r.theme = 3;
    r.level = 10;
    r.width = 720;
    r.height = 1280;
    r.input.keys = {KeyCode::UpArrow};
    r.input.mouse = {true, false, false};
    r.input.mousePosition = Vector2(12.5f, 700.25f);
    r.input.acceleration = Vector3(0.25f, -0.5f, -0.75f);
    r.input.padButtons = {GamepadButton::B};
    r.input.padAxes[static_cast<size_t>(GamepadAxis::RightTrigger)] = 0.5f;
    r.input.gamepads = 1;
    r.prefs = {{"Coins", 2200}, {"cd.stats.best.3.9", std::string("{\"time_s\":61.5}")}};
    r.earner = true;
    r.earnerElapsed = 42.5f;
    r.earnerInterval = 60.0f;
    r.completed = true;
    r.rideSeconds = 123.25f;
    r.driver = "careful";
    // A frame is pushed with the number of events so far as its first index and zeros for the
    // rest; Add then files the event under the newest frame. True means it came after the frame,
    // false while input was polled.
    r.frames.push_back({1.0f / 60.0f, 0, 0, 0});
    r.Add(InputEvent::Finger(InputEvent::Type::TouchDown, 2, Vector2(100, 200)), true);
    // This frame starts at event 1 and takes nine polled events and one after it, so the next
    // frame starts at 11.
    r.frames.push_back({1.0f / 60.0f, static_cast<uint32_t>(r.events.size()), 0, 0});
    for (const InputEvent& e :
         {InputEvent::Key(KeyCode::Space, true),
          InputEvent::Mouse(InputEvent::Type::MouseDown, 1, Vector2(3, 4)),
          InputEvent::Mouse(InputEvent::Type::MouseMove, 0, Vector2(5, 6)),
          InputEvent::Finger(InputEvent::Type::TouchMove, 2, Vector2(101, 201)),
          InputEvent::Accel(Vector3(0.1f, 0.2f, -0.9f)), InputEvent::PadButton(GamepadButton::A, true),
          InputEvent::PadAxis(GamepadAxis::LeftX, -0.75f), InputEvent::PadConnection(true),
          InputEvent::Wheel(-2.0f)})
        r.Add(e, false);
    r.Add(InputEvent::Finger(InputEvent::Type::TouchUp, 2, Vector2(101, 201)), true);
    // This frame gets no events, so it has the same first index as the one behind it. That covers
    // an idle frame between busy ones.
    r.frames.push_back({0.02f, static_cast<uint32_t>(r.events.size()), 0, 0});
    r.frames.push_back({0.02f, static_cast<uint32_t>(r.events.size()), 0, 0});
    r.Add(InputEvent::Key(KeyCode::Space, false), false);
    return r;
}

// Floats are compared exactly, because a replay must give back the same bits. Fields that the
// event's kind does not use are compared too, so their defaults have to survive as well.
bool SameEvent(const InputEvent& a, const InputEvent& b) {
    return a.type == b.type && a.key == b.key && a.button == b.button && a.fingerId == b.fingerId &&
           a.position == b.position && a.acceleration == b.acceleration && a.padButton == b.padButton &&
           a.padAxis == b.padAxis && a.value == b.value;
}

// Sets the checksum right, so a change behind it reaches the reader.
std::string Resealed(std::string bytes) {
    // The checksum covers everything except the last four bytes, where it is stored lowest byte
    // first: 0x11223344 becomes 44 33 22 11. The input must hold at least those four bytes, or the
    // subtraction wraps.
    const uint32_t sum = Replay::Checksum(std::string_view(bytes).substr(0, bytes.size() - 4));
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
    return bytes;
}

// Two frames without input, the count before them patched to `claimed`.
std::string ClaimingFrames(uint32_t claimed) {
    Replay::Recording r;
    r.gameVersion = COASTER_VERSION;
    // Both frames have the same time, so the second is written without one. The offset below
    // depends on that and on there being no events.
    r.frames = {{1.0f / 60.0f, 0, 0, 0}, {1.0f / 60.0f, 0, 0, 0}};
    std::string bytes = Replay::Serialize(r);
    // Counted from the end: 4 bytes of checksum, 1 for the second frame, 5 for the first and 4 for
    // the count itself, so the count starts 14 bytes before the end.
    const size_t count = bytes.size() - 4 - (1 + 4) - 1 - 4;  // checksum, a frame with its time, one without
    for (int i = 0; i < 4; ++i) bytes[count + i] = static_cast<char>((claimed >> (8 * i)) & 0xFF);
    // The patch makes the checksum stale, so the caller reseals the bytes before parsing them.
    return bytes;
}

// The tag and the process id keep tests and parallel runs apart. Leftovers under the same name are
// deleted first, so the directory starts empty; removing it afterwards is up to the caller.
fs::path TempDir(const std::string& tag) {
    auto dir = fs::temp_directory_path() / ("coaster-replaytest-" + tag + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const Replay::Recording r = SampleRecording();
    const std::string bytes = Replay::Serialize(r);
    const Replay::ParseResult back = Replay::Parse(bytes);
    // Stops here when parsing failed, because the next line dereferences the result.
    ASSERT_TRUE(back.recording) << back.error;
    const Replay::Recording& b = *back.recording;
    EXPECT_EQ(b.gameVersion, r.gameVersion);
    EXPECT_EQ(b.seed, r.seed);
    EXPECT_EQ(b.theme, 3);
    EXPECT_EQ(b.level, 10);
    EXPECT_EQ(b.width, 720);
    EXPECT_EQ(b.height, 1280);
    EXPECT_EQ(b.input.keys, r.input.keys);
    EXPECT_EQ(b.input.mouse, r.input.mouse);
    EXPECT_EQ(b.input.mousePosition, r.input.mousePosition);
    EXPECT_EQ(b.input.acceleration, r.input.acceleration);
    EXPECT_EQ(b.input.padButtons, r.input.padButtons);
    EXPECT_EQ(b.input.padAxes, r.input.padAxes);
    EXPECT_EQ(b.input.gamepads, 1);
    EXPECT_EQ(b.prefs, r.prefs);
    EXPECT_TRUE(b.earner);
    EXPECT_EQ(b.earnerElapsed, 42.5f);
    EXPECT_EQ(b.earnerInterval, 60.0f);
    EXPECT_TRUE(b.completed);
    EXPECT_EQ(b.rideSeconds, r.rideSeconds);
    EXPECT_EQ(b.driver, "careful");
    ASSERT_EQ(b.frames.size(), r.frames.size());
    for (size_t i = 0; i < r.frames.size(); ++i) {
        EXPECT_EQ(b.frames[i].dt, r.frames[i].dt) << i;  // bit for bit: the frames replay these times
        EXPECT_EQ(b.frames[i].first, r.frames[i].first) << i;
        EXPECT_EQ(b.frames[i].polled, r.frames[i].polled) << i;
        EXPECT_EQ(b.frames[i].after, r.frames[i].after) << i;
    }
    ASSERT_EQ(b.events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) EXPECT_TRUE(SameEvent(b.events[i], r.events[i])) << i;
    // Writing the parsed recording again must give the same bytes, which also catches a written
    // field that the reader drops and no check above compares.
    EXPECT_EQ(Replay::Serialize(b), bytes);
}

TEST(ReplayFile, ABrokenOrHostileFileIsRefusedWithAReason) {
    const std::string good = Replay::Serialize(SampleRecording());
    // The change is made before serializing, so the checksum matches the bad value and the refusal
    // has to come from the check on the field itself.
    auto hostile = [](std::function<void(Replay::Recording&)> change) {
        Replay::Recording r = SampleRecording();
        change(r);
        return Replay::Serialize(r);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;  // a part of the reason
    };
    // The indices used below refer to SampleRecording: event 1 is the Space key, 3 the mouse move
    // and 6 the gamepad button. If the order of events there changes, these cases have to follow.
    const Case cases[] = {
        {"empty", "", "not a replay file"},
        {"another kind of file", "{\"theme\":1}" + std::string(40, ' '), "not a replay file"},
        {"cut in half", good.substr(0, good.size() / 2), "cut short"},
        {"cut before its checksum", good.substr(0, good.size() - 3), "cut short"},
        {"only the magic", good.substr(0, 7), "cut short"},
        {"one byte changed",
         [&] {
             std::string b = good;
             // Flipping one bit always gives a different byte. The checksum is left as it was,
             // because it is what must notice the damage.
             b[b.size() / 2] ^= 0x10;
             return b;
         }(),
         "damaged"},
        {"a later format",
         [&] {
             std::string b = good;
             // Byte 4 holds the format number. The result is resealed so that the format is the
             // only thing wrong with it.
             b[4] = 2;
             return Resealed(b);
         }(),
         "format 2"},
        {"bytes past its end",
         Resealed(good.substr(0, good.size() - 4) + "xxxx" + good.substr(good.size() - 4)), "past its end"},
        {"no such theme", hostile([](auto& r) { r.theme = 9; }), "names no level"},
        {"no such level", hostile([](auto& r) { r.level = 0; }), "names no level"},
        {"a tiny screen", hostile([](auto& r) { r.width = 3; }), "screen too small"},
        {"a frame time that is no number", hostile([&](auto& r) { r.frames[1].dt = nan; }), "not finite"},
        {"a frame time of a second", hostile([](auto& r) { r.frames[2].dt = 1.0f; }),
         "frame time out of range"},
        {"a negative frame time", hostile([](auto& r) { r.frames[2].dt = -0.01f; }),
         "frame time out of range"},
        {"an unknown event", hostile([](auto& r) { r.events[1].type = static_cast<InputEvent::Type>(77); }),
         "unknown kind"},
        {"an unknown key", hostile([](auto& r) { r.events[1].key = static_cast<KeyCode>(9999); }),
         "unknown key"},
        {"an unknown gamepad button",
         hostile([](auto& r) { r.events[6].padButton = static_cast<GamepadButton>(40); }),
         "unknown gamepad button"},
        {"a position that is no number", hostile([&](auto& r) { r.events[3].position.x = nan; }),
         "not finite"},
        {"a stick pushed past its end", hostile([](auto& r) { r.input.padAxes[0] = 3.0f; }), "out of range"},
        {"more frames than it holds", Resealed(ClaimingFrames(1000)), "fewer frames than it says"},
        {"larger than a replay may be", std::string(Replay::kMaxFileBytes + 1, 'C'), "larger than"},
    };
    // A case passes when there is no recording and the reason contains the given part. The checks
    // do not stop the loop, so one run reports each case that fails.
    for (const Case& c : cases) {
        const Replay::ParseResult r = Replay::Parse(c.bytes);
        EXPECT_FALSE(r.recording) << c.name;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.name << ": " << r.error;
    }
}

TEST(ReplayFile, AReplayFromAnotherVersionIsRefusedNamingBoth) {
    const fs::path dir = TempDir("version");
    Replay::Recording r = SampleRecording();
    r.gameVersion = "0.9.0";
    // Save writes whatever version the recording names; the comparison happens in Load, against
    // the version passed to it.
    ASSERT_TRUE(Replay::Save(dir / "old.cdreplay", r));
    const Replay::ParseResult loaded = Replay::Load(dir / "old.cdreplay", COASTER_VERSION);
    EXPECT_FALSE(loaded.recording);
    EXPECT_NE(loaded.error.find("recorded by version 0.9.0"), std::string::npos) << loaded.error;
    EXPECT_NE(loaded.error.find(std::string("this is version ") + COASTER_VERSION), std::string::npos)
        << loaded.error;
    fs::remove_all(dir);
}

TEST(ReplayFile, SavingReplacesTheOldFileWholeAndLeavesNoTemporaryBehind) {
    const fs::path dir = TempDir("save");
    // The path is the one for theme 3, level 10. Its parent directory is made here because an old
    // file has to be there before Save runs.
    const fs::path file = Replay::LastFile(dir, 3, 10);
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "an older, longer file that must not show through the new one .................";
    const Replay::Recording r = SampleRecording();
    ASSERT_TRUE(Replay::Save(file, r));
    const Replay::ParseResult back = Replay::Load(file, COASTER_VERSION);
    ASSERT_TRUE(back.recording) << back.error;
    // An equal size shows that nothing of the old text is left behind the new content.
    EXPECT_EQ(fs::file_size(file), Replay::Serialize(r).size());
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        (void)entry;
        ++files;
    }
    // Only the replay itself may be there; a temporary file left next to it would make this 2.
    EXPECT_EQ(files, 1u);
    fs::remove_all(dir);
}

// The module on a real headless platform: the recorded events arrive in their frames, the frames take
// the recorded times, and what the devices send meanwhile does not reach the game.
TEST(ReplayPlayback, RecordedEventsArriveInTheirFramesAndLiveOnesStayOut) {
    Platform platform(PlatformOptions{true, 320, 240});
    Engine& engine = platform.engine();
    // The engine takes ownership of the module and hands back a plain pointer, which is valid only
    // as long as the engine holds the module.
    ReplayModule* replay = engine.AddModule(std::make_unique<ReplayModule>());
    InputModule* input = platform.input();
    ASSERT_NE(input, nullptr);
    // The scripted backend plays the part of the devices, so the test can press live keys during
    // playback.
    ScriptedInputBackend* live = input->scripted();
    ASSERT_NE(live, nullptr);

    Replay::Recording r;
    r.gameVersion = COASTER_VERSION;
    r.seed = 5;
    r.input.keys = {KeyCode::W};                  // held when the level started
    // The level starts in this frame, so its time is not handed out again: the first time asked
    // for after the start is that of frame 1.
    r.frames.push_back({1.0f / 60.0f, 0, 0, 0});  // the load frame
    r.frames.push_back({0.01f, 0, 0, 0});         // frame 1: Space goes down while polled
    r.Add(InputEvent::Key(KeyCode::Space, true), false);
    r.frames.push_back({0.03f, 1, 0, 0});  // frame 2: W comes up after the frame
    r.Add(InputEvent::Key(KeyCode::W, false), true);
    // Arm only makes the recording ready. Playback begins with LevelStarted, which also sets the
    // run's random seed to 5 and applies the held keys, so W reads as down before any frame has
    // run.
    replay->Arm(r, false, false);
    ReplayModule::LevelStarted(1, 1);
    ASSERT_TRUE(replay->playing());
    EXPECT_EQ(Run::Random().seed(), 5u);
    EXPECT_TRUE(input->Key(KeyCode::W));

    live->PressKey(KeyCode::UpArrow);  // the player's own key: kept out
    // Asking for the time does not use the frame up: this call and the next both give 0.01. The
    // argument is the live frame time, returned only when no recorded frame is left.
    EXPECT_FLOAT_EQ(replay->NextFrameTime(0.5f), 0.01f);
    engine.Frame(replay->NextFrameTime(0.5f));
    EXPECT_TRUE(input->KeyDown(KeyCode::Space));
    EXPECT_FALSE(input->Key(KeyCode::UpArrow));
    // W is still down because its release belongs to the end of frame 2.
    EXPECT_TRUE(input->Key(KeyCode::W));

    EXPECT_FLOAT_EQ(replay->NextFrameTime(0.5f), 0.03f);
    // Runs frame 2, the last one recorded. The release of W is fed after the frame's own work, so
    // the key is already up when the call returns.
    engine.Frame(replay->NextFrameTime(0.5f));
    EXPECT_FALSE(input->Key(KeyCode::W));                // fed at the frame's end
    EXPECT_FLOAT_EQ(replay->NextFrameTime(0.5f), 0.5f);  // the recording is over: live times again
    // The first live frame after playback.
    engine.Frame(0.5f);
    EXPECT_FALSE(input->KeyUp(KeyCode::W));  // as between frames: cleared before the frame reads input
}
