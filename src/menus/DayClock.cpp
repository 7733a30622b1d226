/*
 * Asks the override first, then the engine's clock, and answers 1 if local-time conversion fails.
 */
#include "menus/DayClock.h"

#include <ctime>

#include "platform/core/RunContext.h"

int DayClock::Today() {
    if (overrideToday) return overrideToday();
    const std::time_t now = EngineClock::WallClock::to_time_t(Run::Clock().Now());
    std::tm local{};
    if (!localtime_r(&now, &local)) return 1;
    return local.tm_mday;
}
