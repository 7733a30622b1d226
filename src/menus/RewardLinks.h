#pragma once
// The publisher pages the free rewards open. Defaults live here; a "links.json" in the data folder
// overrides any of them: {"social": "https://...", "video": "...", "photos": "...", "microblog": "..."}.
#include <string>
#include <string_view>

struct RewardLinks {
    std::string social = "https://www.facebook.com/CoasterDriveGame";
    std::string video = "https://www.youtube.com/@CoasterDriveGame";
    std::string photos = "https://www.instagram.com/coasterdrivegame";
    std::string microblog = "https://twitter.com/CoasterDriveGame";

    // The links in use: the defaults with the data folder's file applied, read on first use.
    static const RewardLinks& Current();
    // Replaces the links in use (tests, a host with its own settings).
    static void Set(const RewardLinks& links);
    // Forgets the links in use so the next Current reads the file again.
    static void Reset();
    // `base` with the entries of a JSON object applied; entries that are not texts are skipped, a text
    // that is not JSON logs a warning and leaves `base` as it is.
    static RewardLinks FromJson(std::string_view json, const RewardLinks& base);
    static RewardLinks FromJson(std::string_view json);
};
