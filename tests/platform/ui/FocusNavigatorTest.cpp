/*
 * Drives menu focus with scripted key and gamepad presses, then checks which button is focused and
 * which is clicked. SetUp builds the buttons and runs a frame; the tests then go through Key or
 * Pad, which queue a press and run one frame so that the navigator handles it. Results are read
 * back through Focused and the clicks map, which the buttons' listeners fill.
 */
#include "platform/ui/FocusNavigator.h"

#include <map>
#include <string>

#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "UITestSupport.h"

namespace {

// A menu of three buttons in a row and one below the middle, each counting its clicks.
class FocusNavigation : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Canvas* canvas = UIFactory::CreateCanvas("Canvas");
        root = canvas->transform();
        const struct {
            const char* name;
            Vector2 pos;
        } buttons[] = {{"Left", {-500, 200}}, {"Middle", {0, 200}}, {"Right", {500, 200}}, {"Below", {40, -200}}};
        for (const auto& b : buttons) {
            Button* button = UIFactory::CreateButton(b.name, root, {0.5f, 0.5f}, b.pos, {300, 120});
            // The listener keeps its own copy of the name, because b refers to a local array that
            // is gone by the time a click arrives.
            const std::string name = b.name;
            button->onClick.AddPersistentListener([this, name] { ++clicks[name]; });
        }
        Frames(1);
    }
    const FocusNavigator& focus() const { return input->focus(); }
    std::string Focused() const { return focus().focused() ? focus().focused()->name : std::string("none"); }
    void Key(KeyCode k) {
        script->TapKey(k);
        Frames(1);
    }
    void Pad(GamepadButton b) {
        script->TapGamepadButton(b);
        Frames(1);
    }

    Transform* root = nullptr;
    std::map<std::string, int> clicks;
};

TEST_F(FocusNavigation, ArrowsAndTheDPadMoveTheFocusAndEnterOrATaps) {
    EXPECT_FALSE(focus().active()) << "no ring until the player navigates";
    Key(KeyCode::RightArrow);
    EXPECT_TRUE(focus().active());
    EXPECT_EQ(Focused(), "Left") << "the first press shows the focus at the top left";
    // Once on Right, another RightArrow leaves the focus there instead of wrapping. From Below at
    // x 40, UpArrow picks Middle at x 0 over Left at -500 and Right at 500.
    const struct {
        KeyCode key;
        const char* then;
    } moves[] = {{KeyCode::RightArrow, "Middle"}, {KeyCode::RightArrow, "Right"}, {KeyCode::RightArrow, "Right"},
                 {KeyCode::DownArrow, "Below"},   {KeyCode::UpArrow, "Middle"},   {KeyCode::LeftArrow, "Left"}};
    for (const auto& m : moves) {
        Key(m.key);
        EXPECT_EQ(Focused(), m.then);
    }
    Key(KeyCode::Return);
    Frames(1);
    EXPECT_EQ(clicks["Left"], 1);
    Pad(GamepadButton::DPadDown);
    EXPECT_EQ(Focused(), "Below");
    Pad(GamepadButton::A);
    Frames(1);
    EXPECT_EQ(clicks["Below"], 1);
    EXPECT_EQ(clicks["Middle"], 0);
    ASSERT_TRUE(focus().focusPoint());
    EXPECT_EQ(GameObject::Find("FocusRing") != nullptr, true) << "the ring is drawn";
}

TEST_F(FocusNavigation, AModalOverlayKeepsTheFocusOnWhatATapWouldReach) {
    Key(KeyCode::RightArrow);
    ASSERT_EQ(Focused(), "Left");
    // A dialog: a full-screen dim that takes taps, with its own button.
    Image* dim = UIFactory::CreateImage("Dim", root, {0.5f, 0.5f}, Vector2::zero, {1920, 1080}, Color(0, 0, 0, 0.5f));
    Button* ok = UIFactory::CreateButton("Ok", dim->transform(), {0.5f, 0.5f}, {0, -350}, {300, 120});
    int oks = 0;
    ok->onClick.AddPersistentListener([&oks] { ++oks; });
    Frames(1);
    // Ok lies below and to the right of Left, so LeftArrow does not point at it; the focus moves
    // there because the dim now covers Left.
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(Focused(), "Ok") << "the buttons under the dialog cannot be reached";
    Key(KeyCode::Return);
    Frames(1);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(clicks["Left"], 0);
}

TEST_F(FocusNavigation, SuppressedWhileTheArrowsDriveAndHiddenByAPointer) {
    FocusNavigator::Suppress();
    Key(KeyCode::RightArrow);
    EXPECT_FALSE(focus().active());
    // Suppress is not called again, so these frames let it lapse and the next arrow counts.
    Frames(2);
    Key(KeyCode::RightArrow);
    EXPECT_TRUE(focus().active());
    script->TapAt({10, 10});
    Frames(1);
    EXPECT_FALSE(focus().active()) << "a tap hands control back to the pointer";
    Key(KeyCode::Return);
    Frames(1);
    // A name enters the map on its first click, so an empty map and no loop passes is the expected
    // result.
    for (auto& [name, n] : clicks) EXPECT_EQ(n, 0) << name;
}

}  // namespace
