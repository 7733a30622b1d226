#pragma once
// Why a level failed, as the failed screen tells the player.
#include <string_view>

enum class FailCause {
    None,          // nothing recorded (a level left marked failed by other means)
    WrongLean,     // a tilt section missed
    TooFast,       // over the speed check's limit
    WrongTrack,    // the switch left on the wrong track
    CameApart,     // a coupling between two carts broke
    HitOtherCart,  // ran into the AI cart
    TimeUp,        // the level timer ran out
    FellOff,       // the train left the rails where the ride ends
};

// One line in the player's words.
constexpr std::string_view FailCauseText(FailCause cause) {
    switch (cause) {
        case FailCause::WrongLean:
            return "You leaned the wrong way";
        case FailCause::TooFast:
            return "Too fast for this stretch";
        case FailCause::WrongTrack:
            return "Wrong track";
        case FailCause::CameApart:
            return "The train came apart";
        case FailCause::HitOtherCart:
            return "You hit the other cart";
        case FailCause::TimeUp:
            return "Time's up";
        case FailCause::FellOff:
            return "The train fell off the track";
        case FailCause::None:
            break;
    }
    return "So close! Try that ride again";
}
