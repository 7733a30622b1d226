/*
 * Checks how ServiceSettings::LoadFile lays a JSON file over an object that already holds
 * defaults. Problems come in two sizes: a bad value costs only its own key, usually with a
 * warning, while a document that cannot be taken as a whole gives one error, returns false and
 * changes nothing. A missing file is no problem at all. Each test writes a temporary file, loads
 * it into a fresh object and compares the fields, with a LogCapture opened before the load where
 * messages are counted.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/services/ServiceSettings.h"

namespace {

class ServiceSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running side by side from overwriting
        // each other's file.
        file = std::filesystem::temp_directory_path() /
               ("coaster-settings-" + std::to_string(getpid()) + ".json");
    }
    // Removing a file that does not exist is no error, so tests that write nothing need no special
    // care.
    void TearDown() override { std::filesystem::remove(file); }
    // Opening the stream empties the file first, so loops can call this again and each case starts
    // with only its own text.
    void Write(const std::string& text) { std::ofstream(file) << text; }
    std::filesystem::path file;
};

TEST_F(ServiceSettingsTest, AMissingFileKeepsTheDefaults) {
    ServiceSettings s;
    EXPECT_TRUE(ServiceSettings::LoadFile(file, s));
    EXPECT_TRUE(s.gameConfigUrl.empty());
    EXPECT_EQ(s.androidApiLevel, 34);
    EXPECT_EQ(s.notificationPermission, "ask");
}

TEST_F(ServiceSettingsTest, ReadsTheKeysItFinds) {
    // The query string has to come through unchanged, and both http and https addresses are
    // accepted.
    Write(R"({"gameConfigUrl": "https://cfg.example/a?user_content_key=k&lib=l",
              "commonConfigUrl": "http://127.0.0.1:9/b", "analyticsUrl": "https://stats.example/up",
              "analyticsBatchSize": 5, "androidApiLevel": 32, "notificationPermission": "denied",
              "desktopNotifications": false, "storeUrl": "https://store.example/app"})");
    ServiceSettings s;
    ASSERT_TRUE(ServiceSettings::LoadFile(file, s));
    EXPECT_EQ(s.gameConfigUrl, "https://cfg.example/a?user_content_key=k&lib=l");
    EXPECT_EQ(s.commonConfigUrl, "http://127.0.0.1:9/b");
    EXPECT_EQ(s.analyticsUrl, "https://stats.example/up");
    EXPECT_EQ(s.analyticsBatchSize, 5);
    EXPECT_EQ(s.androidApiLevel, 32);
    EXPECT_EQ(s.notificationPermission, "denied");
    EXPECT_FALSE(s.desktopNotifications);
    EXPECT_EQ(s.storeUrl, "https://store.example/app");
}

// One bad value and whether it is reported. A batch size of 0 is the quiet case: it ends up as at
// least 1 without a warning.
struct BadCase {
    const char* what;
    const char* text;
    bool warns;
};

TEST_F(ServiceSettingsTest, BadValuesAreLoggedAndLeaveTheDefaults) {
    const BadCase cases[] = {
        {"not an address", R"({"gameConfigUrl": "file:///etc/passwd"})", true},
        {"wrong type", R"({"androidApiLevel": "high"})", true},
        {"unknown permission word", R"({"notificationPermission": "maybe"})", true},
        {"zero batch", R"({"analyticsBatchSize": 0})", false},
    };
    for (const auto& c : cases) {
        Write(c.text);
        ServiceSettings s;
        LogCapture log;
        ServiceSettings::LoadFile(file, s);
        ServiceSettings defaults;
        // All the fields are compared for each case, so a bad value for one key must not disturb
        // another either.
        EXPECT_EQ(s.gameConfigUrl, defaults.gameConfigUrl) << c.what;
        EXPECT_EQ(s.androidApiLevel, defaults.androidApiLevel) << c.what;
        EXPECT_EQ(s.notificationPermission, defaults.notificationPermission) << c.what;
        EXPECT_GE(s.analyticsBatchSize, 1) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.warns) << c.what;
    }
}

TEST_F(ServiceSettingsTest, ADocumentTooDeepOrWithANumberPastADoubleIsOneErrorAndTheDefaults) {
    // The valid storeUrl stands ahead of the deep part. Finding its default afterwards shows that
    // a refused document is not applied even up to the point of trouble.
    const std::string deep = R"({"storeUrl": "https://store.example/app", "x": )" + std::string(100000, '[') +
                             std::string(100000, ']') + "}";
    for (const std::string& text : {deep, std::string(R"({"requestTimeout": 1e999})")}) {
        Write(text);
        ServiceSettings s;
        LogCapture log;
        EXPECT_FALSE(ServiceSettings::LoadFile(file, s));
        // Cutting the text to 40 characters keeps a failure from printing the deep document's
        // 200000 brackets.
        EXPECT_EQ(log.Count(LogLevel::Error, file.string()), 1) << text.substr(0, 40);
        EXPECT_EQ(s.storeUrl, ServiceSettings{}.storeUrl);
        EXPECT_EQ(s.requestTimeout, ServiceSettings{}.requestTimeout);
    }
}

struct NumberCase {
    const char* key;
    const char* value;  // as written in the file
};

TEST_F(ServiceSettingsTest, NumbersOutOfRangeAreRefusedWithOneLineNamingTheKey) {
    // The cases are too large, negative, or fractional where a whole number is needed. For
    // example, 3e9 is past the 2147483647 that a 32-bit int can hold, and 33.5 is refused, not
    // rounded.
    const NumberCase cases[] = {
        {"requestTimeout", "1e30"},        {"requestTimeout", "-1"},
        {"analyticsBatchSize", "1e30"},    {"analyticsBatchSize", "2.5"},
        {"analyticsBatchSize", "-4"},      {"analyticsFlushInterval", "1e30"},
        {"androidApiLevel", "3e9"},        {"androidApiLevel", "33.5"},
    };
    const ServiceSettings defaults;
    for (const auto& c : cases) {
        // Pastes the value in unquoted, giving for instance {"requestTimeout": 1e30}, so the
        // parser sees a number and not a string.
        Write(std::string("{\"") + c.key + "\": " + c.value + "}");
        ServiceSettings s;
        LogCapture log;
        EXPECT_TRUE(ServiceSettings::LoadFile(file, s));
        // Must stop the test on failure, because the next check reads the last log line and there
        // might be none.
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << c.key << " " << c.value;
        EXPECT_NE(log.lines().back().message.find(c.key), std::string::npos) << log.lines().back().message;
        EXPECT_EQ(s.requestTimeout, defaults.requestTimeout) << c.key << " " << c.value;
        EXPECT_EQ(s.analyticsBatchSize, defaults.analyticsBatchSize) << c.key << " " << c.value;
        EXPECT_EQ(s.analyticsFlushInterval, defaults.analyticsFlushInterval) << c.key << " " << c.value;
        EXPECT_EQ(s.androidApiLevel, defaults.androidApiLevel) << c.key << " " << c.value;
    }
}

TEST_F(ServiceSettingsTest, NumbersInRangeAreTaken) {
    // A fraction is fine for a time in seconds, though the same 2.5 is refused above as a batch
    // size.
    Write(R"({"requestTimeout": 2.5, "analyticsFlushInterval": 600, "androidApiLevel": 30})");
    ServiceSettings s;
    LogCapture log;
    ASSERT_TRUE(ServiceSettings::LoadFile(file, s));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_FLOAT_EQ(s.requestTimeout, 2.5f);
    EXPECT_FLOAT_EQ(s.analyticsFlushInterval, 600.0f);
    EXPECT_EQ(s.androidApiLevel, 30);
}

TEST_F(ServiceSettingsTest, AFileThatIsNotAnObjectIsAnError) {
    // This is valid JSON, but with no keys to read the whole document is refused.
    Write("[1, 2]");
    ServiceSettings s;
    LogCapture log;
    EXPECT_FALSE(ServiceSettings::LoadFile(file, s));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
