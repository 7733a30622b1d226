/*
 * Holds the process-wide quit flag, quality level and link opener behind static functions. OpenURL
 * checks a link first and only then passes it to the current opener, logging the outcome either
 * way.
 */
#include "platform/core/Application.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>
#include <vector>

#include "platform/core/LinkOpener.h"
#include "platform/core/Log.h"

namespace {
std::atomic<bool> g_quit{false};
int g_quality = 3;

Application::UrlOpener g_opener = &OpenLinkExternally;

bool IsWebLink(const std::string& url) {
    auto lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    return scheme && clean && url.size() < 4096;
}
}  // namespace

void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::ClearQuitRequest() { g_quit = false; }

bool Application::OpenURL(const std::string& url) {
    if (!IsWebLink(url)) {
        Log::Error("Refusing to open a link that is not http(s): " + url);
        return false;
    }
    if (!g_opener(url)) {
        Log::Error("Could not open link: " + url);
        return false;
    }
    Log::Info("Opened link " + url);
    return true;
}

// Passing null restores the default opener, so g_opener can be called without a check.
void Application::SetUrlOpener(UrlOpener opener) { g_opener = opener ? opener : &OpenLinkExternally; }

// Out-of-range levels are pulled in: 9 becomes 5 and -1 becomes 0.
void QualitySettings::SetQualityLevel(int level, bool) { g_quality = std::clamp(level, 0, 5); }
int QualitySettings::GetQualityLevel() { return g_quality; }
