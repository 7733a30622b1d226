// A remote configuration document as a server may answer it, read into records and logged as the reader
// logs them.
#include "FuzzInput.h"
#include "platform/core/Log.h"
#include "services/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const JsonReader::Records records = JsonReader::ParseRecords(std::string(AsText(data, size)));
    for (const auto& r : records.list) Log::Info("Config " + r.key + ": " + r.value);
    if (!records.complete) Log::Warning("Remote configuration: document unusable (" + records.problem + ")");
    return 0;
}
