#pragma once
// The level's countdown: set from the level's limit, ticks once a second of game time from StartGame on,
// and fails the level on the tick that reaches 0:00.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Text;

class MarlowindTimer : public Behaviour {
public:
    Ref<Text> timerTxt;
    float Minutes = 0.0f;  // whole numbers
    float Seconds = 0.0f;  // whole numbers

    MarlowindTimer();

    void SetTimer(int level);
    void StartTime();
    void CountDown();
    // Sets the remaining time and shows it at once.
    void SetTime(int minutes, int seconds);
    // "m:ss" as the countdown shows it.
    static std::string Format(float minutes, float seconds);

    // The limit of a level number as (minutes, seconds); 6:30 for numbers outside the table.
    struct Limit {
        int minutes;
        int seconds;
    };
    static Limit LimitFor(int level);
    // Whether the table has a limit of its own for this level number.
    static bool HasLimit(int level);
};
