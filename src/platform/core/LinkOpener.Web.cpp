#include "platform/core/LinkOpener.h"

#include <emscripten.h>

bool OpenLinkExternally(const std::string& url) {
    // A new tab that gets no handle back to the game's page; a blocked pop-up reads as not handed over.
    const int opened = MAIN_THREAD_EM_ASM_INT(
        {
            const tab = window.open(UTF8ToString($0), "_blank");
            if (!tab) return 0;
            tab.opener = null;
            return 1;
        },
        url.c_str());
    return opened != 0;
}
