/*
 * Checks addresses before they are sent and strips them for logging, by plain string search
 * without a full parse.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cctype>

bool IsHttpUrl(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    return scheme && clean && url.size() < 8192;
}

std::string RedactUrl(const std::string& url) {
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return "<address>";
    std::string rest = url.substr(schemeEnd + 3);
    // Cut first, so a slash or @ inside the query can't be taken for the path or user info. After
    // the scheme, "user:pw@host/a?k=1" becomes "user:pw@host/a", then authority "host" and path
    // "/a".
    if (auto cut = rest.find_first_of("?#"); cut != std::string::npos) rest = rest.substr(0, cut);
    auto slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    std::string path = slash == std::string::npos ? "" : rest.substr(slash);
    bool hadQuery = url.find_first_of("?#", schemeEnd) != std::string::npos;
    return url.substr(0, schemeEnd + 3) + authority + path + (hadQuery ? "?…" : "");
}
