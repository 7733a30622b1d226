// A push message file dropped into the spool, parsed and logged field by field as the handler does.
#include "FuzzInput.h"
#include "platform/core/Log.h"
#include "platform/services/analytics/LocalMessaging.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > LocalMessaging::kMaxMessageBytes) return 0;  // set aside unread by the spool
    auto message = LocalMessaging::Parse(std::string(AsText(data, size)));
    if (!message) return 0;
    Log::Info("Message from: " + message->from);
    if (message->notification) Log::Info("Notification title: " + message->notification->title);
    for (const auto& [key, value] : message->data) Log::Info("Data " + key + ": " + value);
    return 0;
}
