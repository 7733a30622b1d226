/*
 * Keeps a level's remaining time as whole minutes and seconds and ends the level when it runs out.
 * SetTimer or SetTime loads the time, StartTime runs CountDown at once and then every second, and
 * CountDown writes the text and calls GameManager at zero. The zero test passes on one tick only:
 * after 0:00 the minutes go to -1 and the seconds to 60, and later ticks change nothing.
 */
#include "level/MarlowindTimer.h"

#include <cmath>

#include "level/GameManager.h"
#include "platform/ui/Text.h"

namespace {
struct LimitRow {
    int level, minutes, seconds;
};
// Rows are found by their level field, not by position, so their order is free and a level without
// a row gets 6:30.
constexpr LimitRow kLimits[] = {
    {1, 2, 30},  {2, 2, 30},  {3, 2, 10},  {4, 2, 20},  {5, 3, 25},  {6, 3, 40},  {7, 2, 50},
    {8, 3, 20},  {9, 3, 50},  {10, 4, 20}, {11, 2, 45}, {12, 3, 20}, {13, 3, 20}, {14, 3, 50},
    {15, 3, 20}, {16, 3, 20}, {17, 3, 25}, {18, 3, 45}, {19, 4, 55}, {20, 3, 55},
};
}  // namespace

MarlowindTimer::MarlowindTimer() {
    SetCallbacks(0);
    REGISTER_METHOD(MarlowindTimer, CountDown);
}

MarlowindTimer::Limit MarlowindTimer::LimitFor(int level) {
    for (const auto& row : kLimits)
        if (row.level == level) return {row.minutes, row.seconds};
    return {6, 30};
}

// Needed because the 6:30 that LimitFor falls back to cannot be told from a row's own value.
bool MarlowindTimer::HasLimit(int level) {
    for (const auto& row : kLimits)
        if (row.level == level) return true;
    return false;
}

// Leaves the text alone; the first tick shows the time, already one second down: level 1's 2:30
// appears as 2:29.
void MarlowindTimer::SetTimer(int level) {
    const Limit l = LimitFor(level);
    Minutes = static_cast<float>(l.minutes);
    Seconds = static_cast<float>(l.seconds);
}

void MarlowindTimer::SetTime(int minutes, int seconds) {
    Minutes = static_cast<float>(minutes);
    Seconds = static_cast<float>(seconds);
    if (Text* t = timerTxt.get()) t->text = Format(Minutes, Seconds);
}

std::string MarlowindTimer::Format(float minutes, float seconds) {
    const std::string m = std::to_string(static_cast<long>(std::lround(minutes)));
    const std::string s = std::to_string(static_cast<long>(std::lround(seconds)));
    return seconds < 10.0f ? m + ":0" + s : m + ":" + s;
}

// The first tick is part of the call, so whatever the caller sets right after (a level's own limit) shows.
void MarlowindTimer::StartTime() {
    CountDown();
    InvokeRepeating("CountDown", 1.0f, 1.0f);
}

void MarlowindTimer::CountDown() {
    // Borrows a minute before the second is taken off: 2:00 becomes 1:60, then 1:59.
    if (Seconds <= 0.0f) {
        Seconds = 60.0f;
        Minutes -= 1.0f;
    }
    // Skipped once the minutes are -1, so the text stays at 0:00.
    if (Minutes >= 0.0f) {
        Seconds -= 1.0f;
        if (Text* t = timerTxt.get()) t->text = Format(Minutes, Seconds);
    }
    if (Minutes <= 0.0f && Seconds <= 0.0f) {
        GameManager* gm = GameManager::_instance;
        if (!gm) return;
        // A countdown the player cannot see (the first level's lesson) never ends the level.
        if (!gameObject()->activeInHierarchy()) return;
        gm->isLevelFailed = false;
        GameManager::NoteFailCause(FailCause::TimeUp);
        gm->LevelFailed_time();
    }
}
