// The daily bonus's day comes from the engine's clock, so a test moves the calendar without waiting.
#include <gtest/gtest.h>

#include <ctime>

#include "menus/DayClock.h"
#include "platform/core/Core.h"

TEST(DayClock, TodayIsTheEngineClocksDayOfTheMonth) {
    Engine e(EngineConfig{true});
    for (std::time_t t : {std::time_t(1767225600) + 12 * 3600, std::time_t(1769904000) + 12 * 3600}) {
        e.clock().now = [t] { return EngineClock::WallClock::from_time_t(t); };
        std::tm local{};
        ASSERT_TRUE(localtime_r(&t, &local));
        EXPECT_EQ(DayClock::Today(), local.tm_mday);
    }
}
