// Level files as they come from disk, hostile ones included: each must be refused with one line naming the
// file and the reason, both when a level loads it and when --check-content reads it, and never crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "content/LevelContent.h"
#include "content/LevelContentBuilder.h"
#include "content/LevelContentCheck.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"

namespace {

// Gives valid JSON, for example [[]] for depth 2, so only a depth limit can refuse it.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A two-piece ride whose parts a case can replace.
struct Parts {
    // The values are kept as JSON text so that they reach the parser exactly as written.
    // 4294967296 is 2^32: cut down to 32 bits it becomes 0, a piece that exists, and the mistake
    // would pass unnoticed.
    std::string piece = "0";  // the coupling volume's piece index
    std::string t = "0.5";    // its fraction along the piece
    std::string offset = "[0, 0, 0]";
    std::string params = R"({"breakTorque": 120})";
    // Must begin with a comma, as it is pasted straight after the second piece.
    std::string morePieces;  // appended to the main route
    // Also begins with a comma. The root already has triggers, and nlohmann keeps the last of two
    // equal keys, so a list given here replaces the fixture's.
    std::string extra;       // appended members of the root object
    // Blanks after the closing brace are valid JSON, so a padding of 1 MB can only be refused for
    // the size of the file.
    std::string padding;     // after the document
};

std::string Level(const Parts& p) {
    return R"({"pieces": [{"end": {"position": [0, 0, 40]}}, {"end": {"position": [0, 0, 40]}, "outOfTrack": "EndStop"})" +
           p.morePieces + R"(],
  "triggers": [
    {"name": "cartPhysicChanger", "at": {"piece": )" +
           p.piece + R"(, "t": )" + p.t + R"(, "offset": )" + p.offset + R"(}, "params": )" + p.params + R"(},
    {"name": "parkTrigger", "at": {"piece": 1, "t": 0.5}}
  ])" + p.extra +
           "}" + p.padding;
}

// Adds no separators, so the item brings its own comma. The pieces case appends 999 to the
// fixture's two, which makes 1001, one more than the limit.
std::string Repeated(const std::string& item, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += item;
    return out;
}

// Writes the leading comma and the separators itself: key k, item x and n = 2 give , "k": [x, x].
std::string Items(const std::string& key, const std::string& item, size_t n) {
    std::string out = ", \"" + key + "\": [";
    for (size_t i = 0; i < n; ++i) out += (i ? ", " : "") + item;
    return out + "]";
}

struct FileCase {
    const char* what;
    std::function<void(Parts&)> make;
    const char* says;  // part of the load error and of the check's problem line
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.what;
}

// Serves TEST_F as well as TEST_P. GetParam has a value only in the latter, so the fixture itself
// must not call it.
class LevelFileInput : public ::testing::TestWithParam<FileCase> {
protected:
    void SetUp() override {
        platform = std::make_unique<Platform>(PlatformOptions{true, 64, 64});
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("coaster-levelfile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "levels");
        // The root is shared by the whole process, so it is saved before it is redirected and put
        // back before the folder is deleted.
        oldRoot = Resources::Root();
        Resources::SetRoot(dir);
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        std::filesystem::remove_all(dir);
        platform.reset();
    }
    void Write(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // anything loads it. Binary mode keeps the size the same as that of the string.
        std::ofstream(dir / "levels" / "level4n.json", std::ios::binary) << text;
    }

    std::unique_ptr<Platform> platform;
    std::filesystem::path dir, oldRoot;
};

// Gives the refusals below their meaning: if the unchanged fixture failed to load, each of them
// would pass for the wrong reason.
TEST_F(LevelFileInput, TheFixtureItselfLoads) {
    Write(Level({}));
    LogCapture log;
    EXPECT_TRUE(LevelContent::Load("level4n"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_P(LevelFileInput, IsRefusedWithOneLineAtLoadAndInTheCheck) {
    const FileCase& c = GetParam();
    Parts parts;
    c.make(parts);
    Write(Level(parts));
    {
        // Ends with this block, so the two errors counted are those of Load and Instantiate,
        // without anything CheckAll logs later.
        LogCapture log;
        EXPECT_FALSE(LevelContent::Load("level4n"));
        EXPECT_EQ(LevelContentBuilder::Instantiate("level4n"), nullptr) << "the level builds nothing";
        ASSERT_EQ(log.Count(LogLevel::Error), 2) << "one line per attempt";
        EXPECT_EQ(log.Count(LogLevel::Error, "level4n"), 2);
        // The counts of 2 tie together: there are two errors in all, and both must name the file
        // and give the reason.
        EXPECT_EQ(log.Count(LogLevel::Error, c.says), 2) << log.lines().front().message;
    }
    const auto reports = LevelContentCheck::CheckAll();
    // The folder holds just the file written above, so the check must find that one and still
    // report it although it cannot be loaded.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].ok());
    const std::string line = reports[0].Line();
    EXPECT_EQ(line.rfind("level4n FAILED:", 0), 0u) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFileInput,
    ::testing::Values(
        // what                            changes to the fixture                                   says
        FileCase{"deeply nested params",   [](Parts& p) { p.params = R"({"a": )" + Nested(100000) + "}"; },
                                                                                                    "nested deeper than 64"},
        FileCase{"deep anywhere",          [](Parts& p) { p.extra = R"(, "note": )" + Nested(65); }, "nested deeper than 64"},
        FileCase{"number past a double",   [](Parts& p) { p.t = "1e999"; },                          "1e999"},
        FileCase{"not JSON",               [](Parts& p) { p.extra = ", oops"; },                     "parse error"},
        FileCase{"index 2^32 wraps to 0",  [](Parts& p) { p.piece = "4294967296"; },                 "4294967296 is out of range"},
        FileCase{"index 2^32+1 wraps to 1",[](Parts& p) { p.piece = "4294967297"; },                 "4294967297 is out of range"},
        FileCase{"index below int",        [](Parts& p) { p.piece = "-2147483649"; },                "-2147483649 is out of range"},
        FileCase{"offset past a float",    [](Parts& p) { p.offset = "[1e39, 0, 0]"; },              "1e+39 is out of range"},
        FileCase{"break torque past int",  [](Parts& p) { p.params = R"({"breakTorque": 1e30})"; }, "breakTorque: 1e+30 is out of range"},
        FileCase{"file past 1 MB",         [](Parts& p) { p.padding = std::string(1024 * 1024, ' '); }, "bytes"},
        FileCase{"too many pieces",        [](Parts& p) { p.morePieces = Repeated(R"(, {"end": {"position": [0, 0, 1]}})", 999); },
                                                                                                    "pieces: 1001 in the file, more than the 1000"},
        FileCase{"too many triggers",      [](Parts& p) { p.extra = Items("triggers", R"({"name": "x", "at": {"piece": 0}})", 1001); },
                                                                                                    "triggers: 1001 in the file"},
        FileCase{"too many props",         [](Parts& p) { p.extra = Items("props", R"({"prefab": "TreePine"})", 2001); },
                                                                                                    "props: 2001 in the file"}));
// clang-format on

TEST_F(LevelFileInput, AFarOffsetIsReportedAsTheDistanceItIs) {
    Parts parts;
    // Just below the float maximum of about 3.4e38, so unlike 1e39 it loads and goes on to the
    // distance check. Squared as a float it would already overflow.
    parts.offset = "[3e38, 0, 0]";
    Write(Level(parts));
    const auto reports = LevelContentCheck::CheckAll();
    ASSERT_EQ(reports.size(), 1u);
    const std::string line = reports[0].Line();
    EXPECT_NE(line.find("m off the track"), std::string::npos) << line;
    // This is the smallest int, a common result of converting a float that is too large, and it
    // would show up as a negative distance.
    EXPECT_EQ(line.find("-2147483648"), std::string::npos) << line;
}

TEST_F(LevelFileInput, ANameWithANewlineStaysOnTheReportsLine) {
    Parts parts;
    // In the raw string \n stays two characters, which the JSON parser turns into a real line
    // break. Printed as it is, the name would add a second line that reads like a pass for
    // level5n.
    parts.extra = R"(, "props": [{"prefab": "Fake\nlevel5n ok 1 m, 1 pieces, 1 triggers"}])";
    Write(Level(parts));
    const auto reports = LevelContentCheck::CheckAll();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Line().find('\n'), std::string::npos) << reports[0].Line();
}

}  // namespace
