#pragma once
#include <string>

// Hands an http(s) link, already checked, to the system's browser: on a desktop the desktop's opener, in
// a browser a new tab. True when it was handed over.
bool OpenLinkExternally(const std::string& url);
