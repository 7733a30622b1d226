#pragma once
// Callbacks into game code (behaviour messages, button handlers, tween ends) must never take the frame
// down: whatever one throws, a standard exception or anything else, is logged with what was called and
// the caller goes on with the next.
#include <exception>
#include <string>

#include "platform/core/Log.h"

template <class F>
void GuardedCallback(const Object* context, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& ex) {
        Log::Error(std::string("Exception in ") + what + ": " + ex.what(), context);
    } catch (...) {
        Log::Error(std::string("Unknown exception in ") + what, context);
    }
}
