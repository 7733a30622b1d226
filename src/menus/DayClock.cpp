#include "menus/DayClock.h"

#include <ctime>

int DayClock::Today() {
    if (overrideToday) return overrideToday();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 1;
    return local.tm_mday;
}
