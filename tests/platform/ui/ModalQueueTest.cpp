// Dialogs take turns: one up at a time, in the order they were asked for, the next when the one before
// goes, whatever way it goes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ModalQueue.h"

namespace {

// Slots in the tests are locals of the test body, so they are destroyed before this fixture's
// queue and log are.
class ModalQueueTest : public ::testing::Test {
protected:
    ModalQueue queue;
    std::vector<std::string> shown;  // show functions run, in order

    // The closure keeps its own copy of name because a queued show function runs long after Ask
    // has returned.
    ModalQueue::Slot Ask(const std::string& name) {
        return queue.Request(name, [this, name] { shown.push_back(name); });
    }
};

TEST_F(ModalQueueTest, TheFirstOpensAtOnceTheOthersInTurnAFrameAfterTheOneBeforeGoes) {
    ModalQueue::Slot a = Ask("consent");
    ModalQueue::Slot b = Ask("permission");
    ModalQueue::Slot c = Ask("rating");
    EXPECT_EQ(shown, (std::vector<std::string>{"consent"}));
    EXPECT_TRUE(a.open());
    EXPECT_TRUE(b.waiting());
    EXPECT_EQ(queue.current(), "consent");
    EXPECT_EQ(queue.waiting(), (std::vector<std::string>{"permission", "rating"}));

    a.Release();
    // Release only ends the turn. The next dialog opens in Pump, so between the two calls nothing
    // is current although two requests are waiting.
    EXPECT_EQ(queue.current(), "") << "nothing up until the next frame pumps";
    queue.Pump();
    EXPECT_EQ(shown, (std::vector<std::string>{"consent", "permission"}));
    EXPECT_TRUE(b.open());
    queue.Pump();
    EXPECT_EQ(shown.size(), 2u) << "one at a time";

    b.Release();
    queue.Pump();
    EXPECT_EQ(shown.back(), "rating");
    c.Release();
    queue.Pump();
    EXPECT_EQ(queue.current(), "");
    EXPECT_FALSE(c.held());
}

TEST_F(ModalQueueTest, AWaitingRequestWithdrawnOrDroppedNeverShowsAndBlocksNothing) {
    // An empty show function still takes a turn. It keeps the queue busy while the others line up
    // and leaves no entry in shown.
    ModalQueue::Slot title = queue.Request("title", {});
    ModalQueue::Slot withdrawn = Ask("rating");
    std::optional<ModalQueue::Slot> owner;
    // The optional lets the test run the slot's destructor at a chosen moment, with no call to
    // Release.
    owner.emplace(Ask("update"));  // its owner goes before its turn
    ModalQueue::Slot last = Ask("permission");
    withdrawn.Release();
    owner.reset();
    EXPECT_EQ(queue.waiting(), (std::vector<std::string>{"permission"}));
    title.Release();
    queue.Pump();
    EXPECT_EQ(shown, (std::vector<std::string>{"permission"}));
}

TEST_F(ModalQueueTest, AnOpenDialogWhoseOwnerGoesHandsTheTurnOn) {
    std::optional<ModalQueue::Slot> owner;
    owner.emplace(Ask("rating"));
    ModalQueue::Slot next = Ask("update");
    owner.reset();  // the screen holding the prompt was unloaded
    queue.Pump();
    EXPECT_TRUE(next.open());
}

TEST_F(ModalQueueTest, MovingASlotKeepsItsTurnAndAssigningOverOneReleasesIt) {
    ModalQueue::Slot a = Ask("a");
    ModalQueue::Slot moved = std::move(a);
    EXPECT_FALSE(a.held());
    EXPECT_TRUE(moved.open());
    ModalQueue::Slot b = Ask("b");
    // The right-hand side runs first, so "c" is queued while "a" is still open and "b" already
    // waits. Only then does the assignment release "a", and the pump finds "b" at the front.
    moved = Ask("c");  // "a" goes, "c" joins behind "b"
    queue.Pump();
    EXPECT_TRUE(b.open());
    EXPECT_TRUE(moved.waiting());
}

TEST_F(ModalQueueTest, AShowThatEndsItsOwnTurnLetsTheNextOneOpenInTheSamePump) {
    ModalQueue::Slot title = queue.Request("title", {});
    ModalQueue::Slot self;
    // The title must be up at this point. On an idle queue the show function would run inside
    // Request, before self had received its slot, and its Release would act on an empty one.
    self = queue.Request("nothing to ask", [&] { self.Release(); });
    ModalQueue::Slot next = Ask("consent");
    title.Release();
    queue.Pump();
    EXPECT_EQ(shown, (std::vector<std::string>{"consent"}));
    EXPECT_TRUE(next.open());
}

TEST_F(ModalQueueTest, SlotsOutliveTheirQueueSafely) {
    ModalQueue::Slot kept;
    {
        ModalQueue q;
        kept = q.Request("a", {});
        EXPECT_TRUE(kept.open());
    }
    EXPECT_FALSE(kept.held());
    // The queue died at the end of the block, so releasing now must do nothing.
    kept.Release();
}

TEST(ModalQueueWithoutEngine, ShowsAtOnceAndHoldsNothing) {
    bool shown = false;
    // With no engine running, the show function has to run before Show returns, and the slot comes
    // back empty because there is no turn to give up.
    ModalQueue::Slot s = ModalQueue::Show("x", [&] { shown = true; });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(s.held());
}

}  // namespace
