/*
 * Runs the built game headless as a child process and judges it from outside, by its exit code,
 * its captured output and the files it leaves behind. Tests that need files get a fresh data
 * directory from TempDataDir, write any message into it before the launch and read the logs only
 * after RunProcess returns. The JSON logs go through JsonLines, while the plain log is searched as
 * text. The directory is removed at the end of the test, so a failed ASSERT leaves it in place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/Process.h"

namespace {

// The tag separates tests within one process and the process id separates concurrent runs.
// Leftovers are cleared first because ids get reused. The messages folder is made here since an
// ofstream creates no directories and would fail silently.
std::filesystem::path TempDataDir(const char* tag) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("coaster-e2e-svc-") + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "messages");
    return dir;
}

// A missing file yields an empty vector, so callers assert on the size before indexing. A
// malformed line throws and fails the test.
std::vector<nlohmann::json> JsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace

TEST(OnlineServicesRun, AStartedGameReportsTheOpenAndTurnsASpooledMessageIntoANotification) {
    auto dir = TempDataDir("start");
    // The stream is a temporary, closed at the end of this statement, so the message is complete
    // on disk before the game starts.
    std::ofstream(dir / "messages" / "001.json")
        << R"({"from": "/topics/all", "data": {"title": "Free coins", "body": "Open the daily bonus"}})";
    auto r = RunProcess({COASTER_BINARY, "--headless", "--frames", "180", "--data-dir", dir.string(),
                         "--notification-permission", "granted"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;

    auto events = JsonLines(dir / "analytics.jsonl");
    ASSERT_FALSE(events.empty()) << r.output;
    EXPECT_EQ(events[0]["name"], "app_open");

    auto notes = JsonLines(dir / "notifications.jsonl");
    ASSERT_EQ(notes.size(), 1u) << r.output;
    EXPECT_EQ(notes[0]["title"], "Free coins");
    EXPECT_EQ(notes[0]["text"], "Open the daily bonus");
    EXPECT_EQ(notes[0]["channel"], "default_channel");
    EXPECT_EQ(notes[0]["shownAs"], "toast") << "a headless run never calls the desktop";
    EXPECT_FALSE(std::filesystem::exists(dir / "messages" / "001.json"));
    std::filesystem::remove_all(dir);
}

TEST(OnlineServicesRun, AMessageCannotWriteLinesOfItsOwnIntoTheLog) {
    auto dir = TempDataDir("forge");
    // The raw literal keeps the escapes as typed; they become real line breaks and a NUL only when
    // the JSON is parsed.
    std::ofstream(dir / "messages" / "001.json")
        << R"({"from": "x\n[error] Forged from", "data": {"title": "T", "body": "b\r\n[error] Forged body\u0000"}})";
    auto r = RunProcess({COASTER_BINARY, "--headless", "--frames", "180", "--data-dir", dir.string(),
                         "--notification-permission", "granted"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream log(dir / "coaster.log", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    // Without this check the searches below would also pass on an empty log.
    EXPECT_NE(text.find("Forged body"), std::string::npos) << "the message is logged\n" << text;
    // The leading newline matters: the forged text may appear in the middle of a line, but not
    // begin one.
    EXPECT_EQ(text.find("\n[error] Forged"), std::string::npos) << text;
    EXPECT_EQ(text.find('\0'), std::string::npos) << "no NUL byte reaches the log";
    EXPECT_EQ(r.output.find("\n[error] Forged"), std::string::npos) << r.output;
    std::filesystem::remove_all(dir);
}

TEST(OnlineServicesRun, BadServiceAddressesAreUsageErrors) {
    for (const char* flag : {"--config-url", "--common-config-url", "--analytics-url", "--store-url"}) {
        auto r = RunProcess({COASTER_BINARY, "--headless", "--frames", "1", flag, "file:///etc/passwd"});
        EXPECT_EQ(r.exitCode, 2) << flag << "\n" << r.output;
    }
    auto r =
        RunProcess({COASTER_BINARY, "--headless", "--frames", "1", "--notification-permission", "always"});
    EXPECT_EQ(r.exitCode, 2) << r.output;
}

TEST(OnlineServicesRun, KeysInAConfigurationAddressStayOutOfTheLog) {
    auto dir = TempDataDir("redact");
    // Port 9 on localhost refuses at once: a network failure that gets logged with its address.
    auto r = RunProcess({COASTER_BINARY, "--headless", "--frames", "600", "--data-dir", dir.string(),
                         "--notification-permission", "granted", "--config-url",
                         "http://127.0.0.1:9/exec?user_content_key=TOPSECRET&lib=L"});
    // A failed fetch must not fail the run.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream log(dir / "coaster.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(text.find("TOPSECRET"), std::string::npos) << text;
    EXPECT_EQ(r.output.find("TOPSECRET"), std::string::npos) << r.output;
    // Proves the address really was logged up to its question mark, so the absence checks above
    // mean something.
    EXPECT_NE(text.find("game document from http://127.0.0.1:9/exec?"), std::string::npos)
        << "the failure is logged, with the address cut short\n"
        << text;
    std::filesystem::remove_all(dir);
}
