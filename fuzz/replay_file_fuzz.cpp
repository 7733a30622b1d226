// A replay file as `--replay` and "Watch replay" read it. The checksum is set right first, so the
// fuzzer's changes reach the reader behind it; whatever it accepts must write back to the same bytes.
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "level/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > Replay::kMaxFileBytes) return 0;
    std::string bytes(AsText(data, size));
    if (bytes.size() >= 4) {
        const uint32_t sum = Replay::Checksum(std::string_view(bytes).substr(0, bytes.size() - 4));
        for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
    }
    const Replay::ParseResult parsed = Replay::Parse(bytes);
    if (!parsed.recording) return 0;
    const std::string again = Replay::Serialize(*parsed.recording);
    const Replay::ParseResult reparsed = Replay::Parse(again);
    if (!reparsed.recording || Replay::Serialize(*reparsed.recording) != again) std::abort();
    return 0;
}
