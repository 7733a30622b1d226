/*
 * Checks how UIEvent keeps, calls and drops its handlers. Code listeners live as long as the
 * Subscription that AddListener returns, while persistent ones are stored as a target and a method
 * name. The last test runs on the engine fixture because its target is a component that gets
 * destroyed.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIEvent.h"
#include "support/EngineFixture.h"

TEST(UIEventTest, SubscriptionRemovesItsHandlerWhenItGoesAway) {
    UIEvent<int> e;
    int sum = 0;
    {
        Subscription s = e.AddListener([&](int v) { sum += v; });
        e.Invoke(2);
        EXPECT_EQ(e.listenerCount(), 1);
    }
    // The handler is gone by now, so sum keeps the 2 from inside the block instead of reaching 7.
    e.Invoke(5);
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(e.listenerCount(), 0);
}

TEST(UIEventTest, SubscriptionOutlivingTheEventIsHarmless) {
    Subscription s;
    {
        UIEvent<> e;
        s = e.AddListener([] {});
    }
    s.Disconnect();
    EXPECT_FALSE(s.connected());
}

TEST(UIEventTest, HandlersMayRemoveThemselvesAndAddOthersWhileFiring) {
    UIEvent<> e;
    int first = 0, second = 0, late = 0;
    Subscription a, b, c;
    a = e.AddListener([&] {
        ++first;
        // Drops the running handler's own subscription in the middle of Invoke; b must still be
        // called in the same round.
        a.Disconnect();
        c = e.AddListener([&] { ++late; });
    });
    b = e.AddListener([&] { ++second; });
    e.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(late, 0);  // added during the call: from the next one on
    e.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(late, 1);
}

struct Operations : Behaviour {
    int retries = 0;
    void Retry() { ++retries; }
    Operations() { REGISTER_METHOD(Operations, Retry); }
};

using UIEventBinding = EngineFixture;

TEST_F(UIEventBinding, PersistentListenerByNameSkipsADestroyedTarget) {
    UIEvent<> e;
    auto* ops = GameObject::Create("Ops")->AddComponent<Operations>();
    e.AddPersistentListener(ops, "Retry");
    e.Invoke();
    EXPECT_EQ(ops->retries, 1);
    Object::Destroy(ops->gameObject());
    // Lets the destroy take effect before the second Invoke. The entry stays in the event, so the
    // count below is still 1.
    Frames(1);
    LogCapture log;
    e.Invoke();  // no crash, no "unknown method" error
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(e.listenerCount(), 1);
}
