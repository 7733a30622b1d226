#pragma once
// The store pages the menus and result screens open. One place for both addresses; a build for another
// store (or a test) replaces `current` before the screens are built.
#include <string>

struct StoreLinks {
    std::string gamePage = "https://play.google.com/store/apps/details?id=com.coasterdrive.game";  // rate us
    std::string developerPage =
        "https://play.google.com/store/apps/developer?id=Coaster+Drive";  // more games

    static inline StoreLinks& current() {
        static StoreLinks links;
        return links;
    }
};
