/*
 * Checks how the simulated Android device answers permission requests and static build-value
 * lookups. Each test changes the settings first and then calls Boot, so the services start with
 * those values. A request may open a dialog, which is answered by tapping its buttons by object
 * name after a few frames have run, or it may be answered inside the call. Restart is used to see
 * which answers outlive the running services.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIFactory.h"
#include "support/ServicesFixture.h"

namespace {

constexpr const char* kPost = "android.permission.POST_NOTIFICATIONS";

class AndroidDeviceTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        settings.notificationPermission = "ask";
    }
    AndroidDevice& device() { return services->device(); }
};

TEST_F(AndroidDeviceTest, ReportsTheApiLevelAsTheBuildVersionClassDoes) {
    settings.androidApiLevel = 33;
    Boot();
    EXPECT_EQ(device().GetStaticInt("android.os.Build$VERSION", "SDK_INT"), 33);
    // The same field name on the outer class reads 0, so the class name has to match as well as
    // the field.
    EXPECT_EQ(device().GetStaticInt("android.os.Build", "SDK_INT"), 0);
}

TEST_F(AndroidDeviceTest, AGrantIsAskedOnceAndRemembered) {
    Boot();
    // Counted rather than flagged, so that a second call to this callback through the joined
    // request would show.
    int answers = 0;
    bool granted = false;
    device().RequestUserPermission(kPost, [&](bool g) {
        ++answers;
        granted = g;
    });
    device().RequestUserPermission(kPost);  // joins the open dialog
    Frames(2);
    EXPECT_EQ(device().dialogsShown(), 1);
    ASSERT_NE(device().dialog(), nullptr);
    ASSERT_TRUE(input().Tap("PermissionAllow"));
    Frames(2);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(granted);
    EXPECT_TRUE(device().HasUserAuthorizedPermission(kPost));
    EXPECT_EQ(GameObject::Find("PermissionDialog"), nullptr);

    Restart();
    EXPECT_TRUE(device().HasUserAuthorizedPermission(kPost)) << "kept in the preference store";
    device().RequestUserPermission(kPost);
    // The counter starts again with the restarted services, so 0 here means that a stored grant
    // opens nothing.
    EXPECT_EQ(device().dialogsShown(), 0);
}

TEST_F(AndroidDeviceTest, TwoRefusalsStopTheDialog) {
    Boot();
    // One refusal per start: the number of refusals must itself survive Restart for the third
    // request below to be blocked.
    for (int start = 0; start < 2; ++start) {
        device().RequestUserPermission(kPost);
        Frames(2);
        ASSERT_TRUE(input().Tap("PermissionDeny")) << "start " << start;
        Frames(2);
        EXPECT_FALSE(device().HasUserAuthorizedPermission(kPost));
        Restart();
    }
    // Starts as true so that only a real refusal can turn it false. No frame runs after the
    // request, so the answer has to come within the call.
    bool answered = false, granted = true;
    device().RequestUserPermission(kPost, [&](bool g) {
        answered = true;
        granted = g;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(granted);
    EXPECT_EQ(device().dialogsShown(), 0);
}

TEST_F(AndroidDeviceTest, TheDialogTakesTapsMeantForTheScreenBehind) {
    Boot();
    auto* canvas = UIFactory::CreateCanvas("Screen");
    Button* b = UIFactory::CreateButton("Behind", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {300, 120});
    int clicks = 0;
    b->onClick.AddPersistentListener([&] { ++clicks; });
    device().RequestUserPermission(kPost);
    Frames(2);
    // Tap reports true although the dialog takes the tap, so the click counter is the real
    // evidence.
    ASSERT_TRUE(input().Tap("Behind"));
    Frames(2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(AndroidDeviceTest, SettledModesAnswerWithoutADialog) {
    settings.notificationPermission = "denied";
    Boot();
    bool granted = true;
    device().RequestUserPermission(kPost, [&](bool g) { granted = g; });
    EXPECT_FALSE(granted);
    EXPECT_EQ(device().dialogsShown(), 0);
}

}  // namespace
