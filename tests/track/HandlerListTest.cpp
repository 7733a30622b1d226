/*
 * Checks how HandlerList calls its handlers and how a Connection governs a handler's stay in the
 * list. The cases cover calling order, removal by scope end or Disconnect, changes made during a
 * raise, and a list destroyed before its connection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "track/HandlerList.h"

using namespace TarWhistle::Track;

TEST(HandlerList, RaisesInOrderAndConnectionsRemoveThemselves) {
    HandlerList<int> list;
    std::vector<int> seen;
    auto a = list.Add([&](int v) { seen.push_back(v); });
    {
        auto b = list.Add([&](int v) { seen.push_back(v * 10); });
        list.Invoke(2);
    }
    // b has left its scope and taken its handler along, so only a's handler sees 3.
    list.Invoke(3);
    EXPECT_EQ(seen, (std::vector<int>{2, 20, 3}));
    a.Disconnect();
    list.Invoke(4);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(list.size(), 0u);
}

TEST(HandlerList, HandlersMayRemoveThemselvesAndOthersWhileRaised) {
    HandlerList<int> list;
    int first = 0, second = 0, late = 0;
    HandlerList<int>::Connection c2, c3;
    auto c1 = list.Add([&](int) {
        ++first;
        c2.Disconnect();                      // removed before its turn: not called
        c3 = list.Add([&](int) { ++late; });  // added while raising: from the next raise on
    });
    c2 = list.Add([&](int) { ++second; });
    list.Invoke(0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(late, 0);
    // Detaches c3 from the first late handler, so that reassigning c3 in the next raise leaves
    // that handler in the list. The one added then waits again, hence 1 and not 2.
    c3.Release();
    list.Invoke(0);
    EXPECT_EQ(late, 1);
}

TEST(HandlerList, ConnectionMayOutliveTheList) {
    HandlerList<int>::Connection c;
    {
        auto list = std::make_unique<HandlerList<int>>();
        c = list->Add([](int) {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    c.Disconnect();  // no effect, no crash
    SUCCEED();
}
