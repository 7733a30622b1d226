/*
 * Checks where a notification goes once it is sent. A launcher function gets the first chance to
 * show it on the desktop; if there is none, or it returns false, an in-game toast takes over.
 * SetUp registers the channel that the tests send to, because a notification for an unregistered
 * channel is dropped. Toast objects are built while frames run, so tests pump frames before
 * looking for one, whereas the record file can be read straight after sending.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/ServicesFixture.h"

namespace {

class LocalNotificationsTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Boot();
        services->notifications().RegisterChannel({"default_channel", "Default Notifications", "General", 3});
    }
    LocalNotification Note(const std::string& title, const std::string& text) {
        LocalNotification n;
        n.title = title;
        n.text = text;
        n.smallIcon = "default";
        n.largeIcon = "app_icon";
        return n;
    }
    std::string ToastText(const std::string& name) {
        GameObject* obj = GameObject::Find(name);
        Text* t = obj ? obj->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
};

TEST_F(LocalNotificationsTest, WithoutADesktopServiceATopMostToastShowsIt) {
    // A launcher that returns false stands for a desktop that could not show the message.
    services->notifications().SetLauncher([](const std::vector<std::string>&) { return false; });
    ASSERT_GT(services->notifications().SendNotification(Note("Hello", "Ride again"), "default_channel"), 0);
    Frames(2);
    GameObject* toast = services->notifications().toast();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->activeInHierarchy());
    EXPECT_EQ(ToastText("ToastTitle"), "Hello");
    EXPECT_EQ(ToastText("ToastText"), "Ride again");
    auto* canvas = toast->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    for (Canvas* other : Canvas::Active()) {
        // The toast's own canvas must be skipped, because the strict comparison would fail against
        // itself.
        if (other == canvas) continue;
        EXPECT_LT(other->sortingOrder, canvas->sortingOrder);
    }
}

TEST_F(LocalNotificationsTest, ToastsQueueAndEachStaysItsTime) {
    // An empty function means that there is no launcher at all, which leads to the toast as well.
    services->notifications().SetLauncher({});
    services->notifications().SendNotification(Note("One", ""), "default_channel");
    services->notifications().SendNotification(Note("Two", ""), "default_channel");
    Frames(2);
    EXPECT_EQ(ToastText("ToastTitle"), "One");
    // The extra tenth of a second carries the run safely past the moment when one toast gives way
    // to the next.
    engine().RunSeconds(LocalNotifications::kToastSeconds + 0.1f);
    EXPECT_EQ(ToastText("ToastTitle"), "Two");
    engine().RunSeconds(LocalNotifications::kToastSeconds + 0.1f);
    // The toast object is hidden when the queue runs out, not destroyed, so toast() still returns
    // it.
    EXPECT_FALSE(services->notifications().toast()->activeSelf());
}

TEST_F(LocalNotificationsTest, ADesktopServiceGetsAnArgumentVectorAndNoToastShows) {
    std::vector<std::string> got;
    services->notifications().SetLauncher([&](const std::vector<std::string>& argv) {
        got = argv;
        return true;
    });
    // The text is full of shell syntax and starts with a dash. It must arrive unchanged as
    // separate arguments, with no shell reading it.
    services->notifications().SendNotification(Note("-rf; $(reboot)", "`x`"), "default_channel");
    Frames(2);
    // Needed before the checks below, which count back from the end so that options ahead of the
    // "--" may vary.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], "notify-send");
    EXPECT_EQ(got[got.size() - 3], "--") << "the title can never be read as an option";
    EXPECT_EQ(got[got.size() - 2], "-rf; $(reboot)");
    EXPECT_EQ(got.back(), "`x`");
    EXPECT_EQ(services->notifications().toast(), nullptr);
}

TEST_F(LocalNotificationsTest, EveryNotificationIsRecorded) {
    services->notifications().SetLauncher({});
    services->notifications().SendNotification(Note("A", "a"), "default_channel");
    auto lines = Lines(OnlineServices::kNotificationsFile);
    ASSERT_EQ(lines.size(), 1u);
    auto rec = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(rec["channel"], "default_channel");
    EXPECT_EQ(rec["title"], "A");
    EXPECT_EQ(rec["text"], "a");
    EXPECT_EQ(rec["smallIcon"], "default");
    EXPECT_EQ(rec["largeIcon"], "app_icon");
    EXPECT_EQ(rec["shownAs"], "toast");
    EXPECT_GT(rec["fireTime"].get<int64_t>(), 0);
}

TEST_F(LocalNotificationsTest, AnUnknownChannelDropsTheNotification) {
    LogCapture log;
    // A refused notification returns -1, where an accepted one returns an id above zero.
    EXPECT_EQ(services->notifications().SendNotification(Note("A", "a"), "nope"), -1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no channel"), 1);
    EXPECT_TRUE(Lines(OnlineServices::kNotificationsFile).empty());
}

TEST_F(LocalNotificationsTest, NotificationsSentFromAnotherThreadShowOnTheMainThread) {
    services->notifications().SetLauncher({});
    std::thread([this] {
        // Sending off the main thread may only queue the toast. The join makes sure the send has
        // finished, so the null check below is not a matter of timing.
        services->notifications().SendNotification(Note("Bg", ""), "default_channel");
    }).join();
    EXPECT_EQ(services->notifications().toast(), nullptr) << "no engine object is made off the main thread";
    Frames(2);
    EXPECT_EQ(ToastText("ToastTitle"), "Bg");
}

}  // namespace
