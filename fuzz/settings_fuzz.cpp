// The settings files of the data directory: services.json read from disk, links.json from its text.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzInput.h"
#include "menus/RewardLinks.h"
#include "platform/services/ServiceSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("coaster-fuzz-services-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ServiceSettings settings;
    (void)ServiceSettings::LoadFile(file, settings);
    (void)RewardLinks::FromJson(AsText(data, size));
    return 0;
}
