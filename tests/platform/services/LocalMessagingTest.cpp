/*
 * Checks how JSON files dropped into a spool directory become messages for listeners, and what
 * happens to each file afterwards. The usual path is Boot, Listen, Write, then Run, which
 * alternates frames with settling so that scans can finish; the listener's callback gathers
 * messages under a mutex. Order matters, because a file is consumed only while someone is
 * subscribed, and several tests turn on just that. Deliver and ScanNow are called directly where a
 * test needs to control the moment itself. The table at the end feeds LocalMessaging::Parse
 * without booting any services.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "support/ServicesFixture.h"

namespace {

class LocalMessagingTest : public ServicesFixture {
protected:
    // The temporary stream closes at the end of the statement, so the whole text is written before
    // the next frame runs. A stream creates no directories, so the spool must already exist.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dataDir / OnlineServices::kSpoolDir / name) << text;
    }
    bool Exists(const std::string& name) const {
        return std::filesystem::exists(dataDir / OnlineServices::kSpoolDir / name);
    }
    // The callback captures the fixture, so the subscription must not outlive it. Callers keep the
    // result in a local, which goes before the fixture does.
    Subscription Listen() {
        return services->messaging().OnMessageReceived([this](const MessagingMessage& m) {
            std::lock_guard lock(mutex);
            received.push_back(m);
        });
    }
    size_t Received() {
        std::lock_guard lock(mutex);
        return received.size();
    }
    // Frames in steps of half a second's worth, settling the worker after each.
    void Run(float seconds) {
        // Each pass is one frame of a sixtieth of a second, so Run(1.0f) makes about sixty frames
        // with a Settle after each.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Frames(1);
            services->Settle();
        }
    }

    // Guards received, which the callback fills. Tests read the elements directly only after Run
    // has settled the work.
    std::mutex mutex;
    std::vector<MessagingMessage> received;
};

TEST_F(LocalMessagingTest, ASpooledMessageArrivesWithinASecondAndItsFileGoes) {
    Boot();
    auto sub = Listen();
    Write("001.json", R"({"from": "/topics/all", "data": {"title": "Hi", "body": "New ride!"}})");
    Run(1.0f);
    ASSERT_EQ(Received(), 1u);
    EXPECT_EQ(received[0].from, "/topics/all");
    EXPECT_FALSE(received[0].notification.has_value());
    EXPECT_EQ(received[0].data.at("title"), "Hi");
    EXPECT_EQ(received[0].data.at("body"), "New ride!");
    EXPECT_FALSE(Exists("001.json"));
    // Another second of scanning shows that the message does not come a second time.
    Run(1.0f);
    EXPECT_EQ(Received(), 1u) << "read once";
}

TEST_F(LocalMessagingTest, MessagesArriveInFileNameOrderAndHalfWrittenFilesWait) {
    Boot();
    auto sub = Listen();
    // Written in reverse, so the order of arrival must come from the names and not from the order
    // of writing.
    Write("002.json", R"({"from": "b"})");
    Write("001.json", R"({"from": "a"})");
    // The name does not end in .json, so the file is left alone. Its text lacks the closing brace,
    // as a file still being written would.
    Write("003.json.tmp", R"({"from": "c")");
    Run(1.0f);
    ASSERT_EQ(Received(), 2u);
    EXPECT_EQ(received[0].from, "a");
    EXPECT_EQ(received[1].from, "b");
    EXPECT_TRUE(Exists("003.json.tmp"));
}

TEST_F(LocalMessagingTest, AnUnreadableFileIsSetAsideNotRetried) {
    Boot();
    auto sub = Listen();
    Write("bad.json", "{not json");
    Run(1.0f);
    EXPECT_EQ(Received(), 0u);
    EXPECT_FALSE(Exists("bad.json"));
    // Only the extension changes, so later scans pass the file by while its contents stay
    // available for a look.
    EXPECT_TRUE(Exists("bad.bad"));
}

TEST_F(LocalMessagingTest, LinksInTheSpoolAreNeverFollowed) {
    Boot();
    auto sub = Listen();
    // The target is a valid message, so receiving nothing shows that the link was refused, not
    // that the text was bad.
    std::ofstream(dataDir / "elsewhere.json") << R"({"from": "outside"})";
    std::filesystem::create_symlink(dataDir / "elsewhere.json",
                                    dataDir / OnlineServices::kSpoolDir / "link.json");
    Run(1.0f);
    EXPECT_EQ(Received(), 0u);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "elsewhere.json"));
}

TEST_F(LocalMessagingTest, FilesWaitUntilSomeoneListens) {
    Boot();
    Write("001.json", R"({"from": "a"})");
    Run(1.0f);
    // Taking the file now would lose the message, since there is nobody to hand it to.
    EXPECT_TRUE(Exists("001.json"));
    auto sub = Listen();
    Run(1.0f);
    EXPECT_EQ(Received(), 1u);
}

TEST_F(LocalMessagingTest, AMessageNobodyHearsStaysForTheNextRun) {
    Boot();
    Write("001.json", R"({"from": "a"})");
    services->messaging().ScanNow();  // as a scan already on its way when the last listener left
    services->Settle();
    EXPECT_TRUE(Exists("001.json"));
    Restart();
    // Subscribed only after the restart, so the message can have come only from the file kept on
    // disk.
    auto sub = Listen();
    Run(1.0f);
    EXPECT_EQ(Received(), 1u);
    EXPECT_FALSE(Exists("001.json"));
}

TEST_F(LocalMessagingTest, ADroppedSubscriptionHearsNothingMore) {
    Boot();
    auto sub = Listen();
    services->messaging().Deliver({"a", "", std::nullopt, {}});
    // Settles before disconnecting, so that the first message has been heard for certain and the
    // count of one is exact.
    services->Settle();
    sub.Disconnect();
    services->messaging().Deliver({"b", "", std::nullopt, {}});
    services->Settle();
    EXPECT_EQ(Received(), 1u);
}

TEST_F(LocalMessagingTest, TopicSubscriptionReportsSuccessOrFailure) {
    Boot();
    auto& m = services->messaging();
    m.failingTopics = {"broken"};
    // Starting at -1 tells a callback that never ran from one that reported false (0) or true (1).
    std::atomic<int> ok{-1}, bad{-1};
    m.SubscribeAsync("all", [&](bool r) { ok = r; });
    m.SubscribeAsync("broken", [&](bool r) { bad = r; });
    services->Settle();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(bad, 0);
    EXPECT_TRUE(m.subscribedTo("all"));
    EXPECT_FALSE(m.subscribedTo("broken"));
}

// One row of the parse table. The last two fields count only for valid documents, since a refused
// one has no message to look into.
struct ParseCase {
    const char* name;
    std::string text;
    bool valid;
    bool hasNotification;
    size_t dataCount;
};

// The nesting rows sit on both sides of the depth limit: 62 arrays inside the data object inside
// the root make 64 levels and pass, while 30000 must be refused without exhausting the stack. The
// value 1e999 lies past the largest double, about 1.8e308.
TEST(LocalMessagingParseTest, MessageDocuments) {
    // clang-format off
    const ParseCase cases[] = {
        // name                  text                                                          valid  notif  data
        {"data only",            R"({"from":"x","data":{"title":"T","n":3}})",                 true,  false, 2},
        {"notification",         R"({"notification":{"title":"T","body":"B"},"data":{"k":"v"}})", true, true, 1},
        {"empty object",         "{}",                                                         true,  false, 0},
        {"not json",             "{",                                                          false, false, 0},
        {"array root",           "[]",                                                         false, false, 0},
        {"data not object",      R"({"data":[1]})",                                            false, false, 0},
        {"notification string",  R"({"notification":"x"})",                                   false, false, 0},
        // Read as text by a recursive dump: refused before anything walks it.
        {"deeply nested value",  R"({"data":{"k":)" + std::string(30000, '[') + std::string(30000, ']') + "}}",
                                                                                               false, false, 0},
        {"number past a double", R"({"data":{"n":1e999}})",                                    false, false, 0},
        {"nested to the limit",  R"({"data":{"k":)" + std::string(62, '[') + std::string(62, ']') + "}}",
                                                                                               true,  false, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto m = LocalMessaging::Parse(c.text);
        ASSERT_EQ(m.has_value(), c.valid) << c.name;
        if (!m) continue;
        EXPECT_EQ(m->notification.has_value(), c.hasNotification) << c.name;
        EXPECT_EQ(m->data.size(), c.dataCount) << c.name;
    }
    EXPECT_EQ(LocalMessaging::Parse(R"({"data":{"n":3}})")->data.at("n"), "3") << "values read as text";
}

}  // namespace
