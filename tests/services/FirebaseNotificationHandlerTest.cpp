/*
 * Runs the notification handler against the fixture's in-process services and checks what it logs
 * and which local notifications come out. A test boots, starts the handler, feeds it messages
 * through Receive or a spool file, then reads the resulting records back with Sent. Anything that
 * steers startup, such as a failing topic, a dependency status or an API level, has to be in place
 * before StartHandler, because the handler acts on it while starting. A LogCapture likewise has to
 * exist before the step whose lines it checks.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ui/Text.h"
#include "services/FirebaseNotificationHandler.h"
#include "support/ServicesFixture.h"

namespace {

using nlohmann::json;

class NotificationHandlerTest : public ServicesFixture {
protected:
    // The handler is owned by its game object, so the returned pointer must not be used once that
    // object is destroyed. With one Settle fewer the subscription result might still be pending
    // and the log checks would run too early.
    FirebaseNotificationHandler* StartHandler() {
        GameObject* obj = GameObject::Create("Notifications");
        auto* h = obj->AddComponent<FirebaseNotificationHandler>();
        Frames(1);  // Start
        Settle();   // dependency check, then its main-thread continuation
        Settle();   // topic subscription result
        return h;
    }
    // Reads the file from its start on each call, so the list grows through a test and callers
    // compare sizes or take the last entry. A line that is not valid JSON makes parse throw, which
    // fails the test.
    std::vector<json> Sent() {
        std::vector<json> out;
        for (auto& l : Lines(OnlineServices::kNotificationsFile)) out.push_back(json::parse(l));
        return out;
    }
    // Settles before returning, so a caller can check the effects of the message at once.
    void Receive(MessagingMessage m) {
        services->messaging().Deliver(std::move(m));
        Settle();
    }
};

TEST_F(NotificationHandlerTest, RegistersTheChannelAndSubscribesToAll) {
    Boot();
    LogCapture log;
    auto* h = StartHandler();
    ASSERT_TRUE(services->notifications().HasChannel("default_channel"));
    NotificationChannel c = services->notifications().GetChannel("default_channel");
    EXPECT_EQ(c.name, "Default Notifications");
    EXPECT_EQ(c.description, "General app notifications");
    EXPECT_EQ(c.importance, 3);
    EXPECT_TRUE(h->messagingReady);
    EXPECT_TRUE(services->messaging().subscribedTo("all"));
    EXPECT_TRUE(log.Contains("Subscribed to topic \"all\""));
    EXPECT_TRUE(log.Contains("Messaging initialised"));
}

TEST_F(NotificationHandlerTest, AFailedTopicSubscriptionIsLoggedOnly) {
    Boot();
    services->messaging().failingTopics = {"all"};
    LogCapture log;
    auto* h = StartHandler();
    // Readiness follows the dependency check, not the topic: a refused subscription still leaves
    // the handler ready.
    EXPECT_TRUE(h->messagingReady);
    EXPECT_EQ(log.Count(LogLevel::Error, "Subscribing to topic \"all\" failed"), 1);
}

TEST_F(NotificationHandlerTest, UnavailableMessagingLogsTheStatusAndListensToNothing) {
    Boot();
    services->messaging().dependencyStatus = DependencyStatus::UnavailableDisabled;
    LogCapture log;
    auto* h = StartHandler();
    EXPECT_FALSE(h->messagingReady);
    EXPECT_EQ(log.Count(LogLevel::Error, "UnavailableDisabled"), 1);
    // A data-only message with a title is the kind that yields a notification when the handler
    // listens, so an empty result here means nothing was listening.
    Receive({"sender", "", std::nullopt, {{"title", "T"}}});
    EXPECT_TRUE(Sent().empty());
}

// The title and text are compared only where notifies is true; the empty strings in the other rows
// are never read.
struct MessageCase {
    const char* what;
    std::optional<MessageNotification> notification;
    std::map<std::string, std::string> data;
    bool notifies;
    const char* title;
    const char* text;
};

TEST_F(NotificationHandlerTest, DataOnlyMessagesBecomeLocalNotifications) {
    Boot();
    StartHandler();
    // clang-format off
    const MessageCase cases[] = {
        // what               notification part            data                                                   notifies title          text
        {"title and body",    std::nullopt,                {{"title", "Sale"}, {"body", "Coasters half price"}}, true,    "Sale",        "Coasters half price"},
        {"title only",        std::nullopt,                {{"title", "Sale"}},                                   true,    "Sale",        ""},
        {"neither",           std::nullopt,                {{"promo", "7"}},                                      true,    "New Message", ""},
        {"notification part", MessageNotification{"N", "B"}, {{"title", "Sale"}},                                 false,   "",            ""},
        {"nothing at all",    std::nullopt,                {},                                                    false,   "",            ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The file keeps the records of earlier rows, so each row is measured against the count
        // just before it. From an empty file, the first three rows take the count from 0 to 3 and
        // the last two must leave it at 3.
        size_t before = Sent().size();
        Receive({"/topics/all", "", c.notification, c.data});
        auto sent = Sent();
        // This has to stop the test on a mismatch, because sent.back() below is undefined on an
        // empty vector.
        ASSERT_EQ(sent.size(), before + (c.notifies ? 1 : 0)) << c.what;
        if (!c.notifies) continue;
        const json& n = sent.back();
        EXPECT_EQ(n["title"], c.title) << c.what;
        EXPECT_EQ(n["text"], c.text) << c.what;
        EXPECT_EQ(n["channel"], "default_channel") << c.what;
        EXPECT_EQ(n["smallIcon"], "default") << c.what;
        EXPECT_EQ(n["largeIcon"], "app_icon") << c.what;
    }
}

TEST_F(NotificationHandlerTest, AnEmptyMessageLogsOnlyItsSender) {
    Boot();
    StartHandler();
    LogCapture log;
    Receive({"sender-7", "", std::nullopt, {}});
    EXPECT_TRUE(log.Contains("Message from: sender-7"));
    EXPECT_FALSE(log.Contains("Local notification triggered"));
}

TEST_F(NotificationHandlerTest, ASpooledMessageEndsAsAToastInTheRunningGame) {
    Boot();
    StartHandler();
    // The temporary stream is closed at the end of the statement, so the file is fully written
    // before the first frame runs.
    std::ofstream(dataDir / OnlineServices::kSpoolDir / "m1.json")
        << R"({"from": "/topics/all", "data": {"title": "Daily bonus", "body": "Come back for coins"}})";
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        services->Settle();
    }
    Frames(1);
    GameObject* toast = services->notifications().toast();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("ToastTitle")->GetComponent<Text>()->text, "Daily bonus");
    EXPECT_EQ(GameObject::Find("ToastText")->GetComponent<Text>()->text, "Come back for coins");
}

TEST_F(NotificationHandlerTest, ADestroyedHandlerNoLongerTurnsMessagesIntoNotifications) {
    Boot();
    auto* h = StartHandler();
    Object::Destroy(h->gameObject());
    // Gives the destruction a frame to take effect before the message arrives.
    Frames(1);
    Receive({"s", "", std::nullopt, {{"title", "T"}}});
    EXPECT_TRUE(Sent().empty());
}

struct PermissionCase {
    int apiLevel;
    bool asks;
};

TEST_F(NotificationHandlerTest, ThePermissionIsAskedFromApiLevel33OncePerStartUntilGranted) {
    settings.notificationPermission = "ask";
    const PermissionCase cases[] = {{32, false}, {33, true}, {34, true}};
    for (const auto& c : cases) {
        PlayerPrefs::UseMemoryOnly();
        settings.androidApiLevel = c.apiLevel;
        // The first row has no platform yet; later rows must drop the old one so that Boot starts
        // again with the new API level.
        if (platform) platform.reset();
        Boot();
        StartHandler();
        // The count starts over with each boot: API 33 and API 34 both ask, yet each row expects
        // 1.
        EXPECT_EQ(services->device().dialogsShown(), c.asks ? 1 : 0) << "API " << c.apiLevel;
    }
    // API 34: refused, so the next start asks again; granted, so the one after does not.
    ASSERT_TRUE(input().Tap("PermissionDeny"));
    Frames(2);
    Restart();
    StartHandler();
    EXPECT_EQ(services->device().dialogsShown(), 1) << "asked again on the next start";
    ASSERT_TRUE(input().Tap("PermissionAllow"));
    Frames(2);
    Restart();
    StartHandler();
    EXPECT_EQ(services->device().dialogsShown(), 0);
}

}  // namespace
