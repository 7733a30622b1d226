/*
 * Points a JsonReader at a local HTTP server holding two documents and checks the version it
 * stores, whether the update prompt opens and which documents it fetches. Serve sets the
 * documents, Run creates a reader and drives frames until it finishes, and the test then looks at
 * AdController::AppVersion, JsonReader::IsNetAvailable and PromptShown. The first two are static
 * and outlive a reader, so tables that run several readers reset them for each row. The documents
 * are read on the server's threads and therefore sit behind a mutex.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "level/FakeAdController.h"
#include "services/JsonReader.h"
#include "services/UpdatePrompt.h"
#include "support/LocalHttpServer.h"
#include "support/ServicesFixture.h"

namespace {

// With hang set the server never answers, which leaves the reader to run into its requestTimeout.
struct Doc {
    int status = 200;
    std::string body;
    bool hang = false;
};

// A first document announcing `version` the way the configuration writes it.
std::string Announcing(const std::string& version) {
    // The version goes in unescaped, so it must not hold quotes or backslashes. "1.5" gives
    // {"Sheet1": [{"mkey": "AppVersion", "mvalues": "1.5"}]}.
    return R"({"Sheet1": [{"mkey": "AppVersion", "mvalues": ")" + version + R"("}]})";
}
// A record whose value nests `depth` lists: about 2 bytes a level, well inside the response cap.
std::string DeepRecord(int depth) {
    // A depth of 2 gives the value [[]], and 100000 gives roughly 200 kB. The brackets balance, so
    // the text is well-formed JSON and only its depth is unusual.
    return R"({"S": [{"mkey": "AppVersion", "mvalues": )" + std::string(depth, '[') + std::string(depth, ']') +
           "}]}";
}
const char* kShared = R"({"Common": [{"mkey": "MoreGames", "mvalues": "on"}]})";

class JsonReaderTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        AdController::AppVersion = AdController::kNoAppVersion;
        JsonReader::IsNetAvailable = false;
        server = std::make_unique<LocalHttpServer>([this](const LocalHttpServer::Request& r) {
            std::lock_guard lock(mutex);
            // rfind with position 0 can match only at the start, so this is a prefix test:
            // "/game?user_content_key=K&lib=L" gets the first document and any other target gets
            // the second.
            const Doc& d = r.target.rfind("/game", 0) == 0 ? game : common;
            LocalHttpServer::Response res{d.status, d.body};
            res.hang = d.hang;
            return res;
        });
        Boot();
        GameObject* adsObj = GameObject::Create("AdController");
        // The facade has to outlive scene loads, which one of the tests performs while its prompt
        // exists.
        DontDestroyOnLoad(adsObj);
        ads = adsObj->AddComponent<FakeAdController>();
    }
    void TearDown() override {
        ServicesFixture::TearDown();
        // Stopping the server joins its threads, whose handler reads this fixture's members, so
        // that must happen before the fixture goes away.
        server.reset();
        AdController::AppVersion = AdController::kNoAppVersion;
    }

    // Both documents change under one lock, so a request is never answered from a half-assigned
    // one.
    void Serve(Doc first, Doc second) {
        std::lock_guard lock(mutex);
        game = std::move(first);
        common = std::move(second);
    }
    // Runs a reader for a running app of version `running` until its routines end.
    JsonReader* Run(const std::string& running = "1.4", float timeout = 5.0f) {
        GameObject* obj = GameObject::Create("JsonReader");
        auto* reader = obj->AddComponent<JsonReader>();
        // These fields are set after AddComponent, which already fills in appVersion, and before
        // the first frame, so the reader starts with the test's values.
        reader->Json_MGameUrl = server->Url("/game?user_content_key=K&lib=L");
        reader->Json_CommonUrl = server->Url("/common?user_content_key=K&lib=L");
        reader->appVersion = running;
        reader->requestTimeout = timeout;
        // The replies come over a real socket, so the limit is 10 seconds of wall clock rather
        // than a number of frames. A reader that never finishes is reported here.
        EXPECT_TRUE(DriveUntil([&] { Frames(1); }, [&] { return reader->finished(); }, 10.0));
        Frames(1);
        return reader;
    }
    // A facade without a prompt object counts as not showing one.
    bool PromptShown() {
        GameObject* p = ads->AppUpdatePopup.get();
        return p && p->activeInHierarchy();
    }
    // Counts since the server started, so a test with several runs must subtract the number it saw
    // before.
    size_t Fetches(const std::string& path) {
        size_t n = 0;
        for (auto& r : server->requests()) n += r.target.rfind(path, 0) == 0 ? 1 : 0;
        return n;
    }

    std::mutex mutex;
    Doc game, common;
    std::unique_ptr<LocalHttpServer> server;
    FakeAdController* ads = nullptr;
};

struct PromptCase {
    const char* what;
    std::string firstBody;
    bool prompt;
};

TEST_F(JsonReaderTest, ThePromptOpensOnlyForAnAnnouncedVersionThatDiffers) {
    // clang-format off
    const PromptCase cases[] = {
        // what        first document                                         prompt
        {"no version", R"({"Sheet1": [{"mkey": "Other", "mvalues": "x"}]})", false},
        {"newer",      Announcing("1.5"),                                     true},
        {"older",      Announcing("1.3"),                                     true},
        {"same",       Announcing("1.4"),                                     false},
        {"no records", R"({"Sheet1": []})",                                   false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Without this the "no records" row would start with the 1.4 left by the row before it
        // instead of with no version.
        AdController::AppVersion = AdController::kNoAppVersion;
        // Closes a prompt left open by the previous row; otherwise the one opened for "older"
        // would still be up when "same" is checked.
        ads->CloseUpdatepop();
        Serve({200, c.firstBody}, {200, kShared});
        Run("1.4");
        EXPECT_EQ(PromptShown(), c.prompt) << c.what;
        EXPECT_TRUE(JsonReader::IsNetAvailable) << c.what;
    }
}

// If the first record won, 2.0 would differ from the running 1.4 and open the prompt. The last one
// wins, the versions match, and the reader goes on to log the shared records.
TEST_F(JsonReaderTest, ALaterRecordOverridesAnEarlierVersion) {
    Serve({200,
           R"({"S": [{"mkey": "AppVersion", "mvalues": "2.0"}, {"mkey": "AppVersion", "mvalues": "1.4"}]})"},
          {200, kShared});
    LogCapture log;
    Run("1.4");
    EXPECT_EQ(AdController::AppVersion, "1.4");
    EXPECT_FALSE(PromptShown());
    EXPECT_TRUE(log.Contains("Config MoreGames: on")) << "same version: the shared records are logged";
}

// A parser that sorts keys would reach "aa" first, take 1.4 and show no prompt, so this fails if
// the order of the text is lost.
TEST_F(JsonReaderTest, TheFirstEntryCountsByPositionNotByName) {
    // "zz" is written first; sorted by name it would come after "aa".
    Serve(
        {200,
         R"({"zz": [{"mkey": "AppVersion", "mvalues": "9.9"}], "aa": [{"mkey": "AppVersion", "mvalues": "1.4"}]})"},
        {200, kShared});
    Run("1.4");
    EXPECT_EQ(AdController::AppVersion, "9.9");
    EXPECT_TRUE(PromptShown());
}

// The root is a list whose first element is the record list, and the number 1.5 has to arrive as
// the text "1.5" to be compared with the running version.
TEST_F(JsonReaderTest, AnArrayRootAndNumericValuesWork) {
    Serve({200, R"([[{"mkey": "AppVersion", "mvalues": 1.5}]])"}, {200, kShared});
    Run("1.4");
    EXPECT_EQ(AdController::AppVersion, "1.5");
    EXPECT_TRUE(PromptShown());
}

TEST_F(JsonReaderTest, TheUpdateButtonOpensTheStoreAndHidesThePrompt) {
    // Static storage lets the opener below use the list without capturing anything. It outlives
    // the test, hence the clear.
    static std::vector<std::string> opened;
    opened.clear();
    Application::SetUrlOpener([](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    settings.storeUrl = "https://store.example/app";
    Serve({200, Announcing("1.5")}, {200, kShared});
    Run("1.4");
    ASSERT_TRUE(PromptShown());
    ASSERT_TRUE(input().Tap("UpdateBtn"));
    Frames(2);
    EXPECT_FALSE(PromptShown());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://store.example/app");

    // Reopened by hand to try the close button without another fetch; the count of opened
    // addresses must stay at 1.
    ads->AppUpdatePopup->SetActive(true);
    ASSERT_TRUE(input().Tap("CloseUpdateBtn"));
    Frames(2);
    EXPECT_FALSE(PromptShown());
    EXPECT_EQ(opened.size(), 1u);
    // Takes the recording opener out again so that later tests do not inherit it.
    Application::SetUrlOpener(nullptr);
}

TEST_F(JsonReaderTest, ThePromptSurvivesSceneLoadsWithTheFacade) {
    SceneManager::RegisterScene("Other", -1, [](Scene&) { GameObject::Create("Thing"); });
    GameObject* prompt = BuildUpdatePrompt(*ads);
    SceneManager::LoadScene("Other");
    Frames(2);
    EXPECT_EQ(ads->AppUpdatePopup.get(), prompt);
    EXPECT_EQ(BuildUpdatePrompt(*ads), prompt) << "built once";
}

// In these rows netAvailable is true as soon as the first request gets any HTTP answer, even a 500
// or broken JSON. The shared document is fetched only when the first one yielded usable records.
struct FailureCase {
    const char* what;
    Doc first, second;
    bool netAvailable;
    size_t sharedFetches;
};

TEST_F(JsonReaderTest, FailuresEndQuietlyWithoutAPrompt) {
    // clang-format off
    const FailureCase cases[] = {
        // what                        first document                                               second document                        net    shared fetches
        {"first unreachable",          {200, "", true},                                             {200, kShared},                        false, 0},
        {"second unreachable",         {200, Announcing("1.5")},                                    {200, "", true},                       true,  1},
        {"first not json",             {200, "<html>"},                                             {200, kShared},                        true,  0},
        {"first record lacks mvalues", {200, R"({"S": [{"mkey": "AppVersion"}]})"},                 {200, kShared},                        true,  0},
        {"first root not a list",      {200, R"({"S": {"mkey": "AppVersion", "mvalues": "1.5"}})"}, {200, kShared},                        true,  0},
        {"first error status",         {500, "Internal error"},                                     {200, kShared},                        true,  0},
        {"second not json",            {200, Announcing("1.5")},                                    {200, "{"},                            true,  1},
        {"second record lacks mkey",   {200, Announcing("1.5")},                                    {200, R"({"C": [{"mvalues": "x"}]})"}, true,  1},
        {"first nested 100 000 deep",  {200, DeepRecord(100000)},                                   {200, kShared},                        true,  0},
        {"first number past a double", {200, R"({"S": [{"mkey": "AppVersion", "mvalues": 1e999}]})"}, {200, kShared},                      true,  0},
        {"second nested 100 000 deep", {200, Announcing("1.5")},                                    {200, DeepRecord(100000)},             true,  1},
    };
    // clang-format on
    for (const auto& c : cases) {
        AdController::AppVersion = AdController::kNoAppVersion;
        // Starts from the opposite of the expected value, so the check passes only if the reader
        // itself writes the flag.
        JsonReader::IsNetAvailable = !c.netAvailable;
        ads->CloseUpdatepop();
        Serve(c.first, c.second);
        size_t before = Fetches("/common");
        LogCapture log;
        // The short timeout keeps the rows with a hanging server down to a fraction of a second
        // each.
        Run("1.4", 0.3f);
        EXPECT_FALSE(PromptShown()) << c.what;
        EXPECT_EQ(JsonReader::IsNetAvailable, c.netAvailable) << c.what;
        EXPECT_EQ(Fetches("/common") - before, c.sharedFetches) << c.what;
        // Both addresses set in Run carry user_content_key in their query, so a log line quoting a
        // full address fails here.
        for (const auto& line : log.lines())
            EXPECT_EQ(line.message.find("user_content_key"), std::string::npos) << "keys stay out of the log";
    }
}

TEST_F(JsonReaderTest, ANetworkFailureLogsTheLastDownloadStamp) {
    // The stamp is stored before the reader runs, so the logged date can only come from the
    // preferences.
    PlayerPrefs::SetString(JsonReader::kLastDataDownloaded, "2026-01-02");
    Serve({200, "", true}, {200, kShared});
    LogCapture log;
    Run("1.4", 0.3f);
    EXPECT_EQ(log.Count(LogLevel::Error, "game document"), 1);
    EXPECT_TRUE(log.Contains("LastDataDownloaded: 2026-01-02"));
}

TEST_F(JsonReaderTest, WithoutTheFacadeADifferentVersionShowsNothingAndNothingBreaks) {
    Object::Destroy(ads->gameObject());
    // After this frame the facade is gone and ads dangles, so PromptShown must not be called in
    // the rest of this test.
    Frames(1);
    ASSERT_EQ(AdController::instance, nullptr);
    Serve({200, Announcing("1.5")}, {200, kShared});
    JsonReader* reader = Run("1.4");
    EXPECT_TRUE(reader->finished());
    EXPECT_EQ(AdController::AppVersion, "1.5");
}

// No frame runs here, so both values must already be set when AddComponent returns.
TEST_F(JsonReaderTest, TakesTheRunningVersionFromThePlatform) {
    GameObject* obj = GameObject::Create("R");
    auto* reader = obj->AddComponent<JsonReader>();
    EXPECT_EQ(JsonReader::_instance, reader);
    EXPECT_EQ(reader->appVersion, Application::version);
}

}  // namespace

namespace {

TEST_F(JsonReaderTest, WithoutAddressesTheReaderRunsOfflineWithoutErrors) {
    LogCapture log;
    // Built directly because Run would fill in the addresses.
    GameObject* obj = GameObject::Create("JsonReader");
    auto* reader = obj->AddComponent<JsonReader>();
    // Set to true first, so that the false expected below has to come from the reader.
    JsonReader::IsNetAvailable = true;
    Frames(3);
    EXPECT_TRUE(reader->finished());
    EXPECT_FALSE(JsonReader::IsNetAvailable);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(server->requestCount(), 0u);
}

}  // namespace
