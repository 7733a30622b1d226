#pragma once
// Today's day of the month for the daily bonus. Tests set `overrideToday` to move the calendar.
#include <functional>

class DayClock {
public:
    // Day of the month, 1..31, in local time (or what overrideToday says).
    static int Today();
    static inline std::function<int()> overrideToday;
};
