/*
 * Keeps one process-wide set of links, filled by the first call of Current from the built-in
 * values and then "links.json". FromJson copies a base and replaces one field per usable key, so a
 * bad entry costs only itself. Set and Reset free the old set, so a reference taken from Current
 * must not be kept across them.
 */
#include "menus/RewardLinks.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

namespace {
std::unique_ptr<RewardLinks> g_links;
}

RewardLinks RewardLinks::FromJson(std::string_view json, const RewardLinks& base) {
    RewardLinks out = base;
    auto read = JsonInput::Parse(json);
    if (!read || !read.doc->is_object()) {
        Log::Warning(std::string("links.json is not a JSON object") + (read ? "" : " (" + read.error + ")") +
                     "; using the built-in links");
        return out;
    }
    const nlohmann::json& doc = *read.doc;
    auto take = [&](const char* key, std::string& field) {
        auto it = doc.find(key);
        // A missing key is normal, so the base value stays without a warning.
        if (it == doc.end()) return;
        if (it->is_string())
            field = it->get<std::string>();
        else
            Log::Warning(std::string("links.json: \"") + key + "\" is not a text; keeping the built-in link");
    };
    take("social", out.social);
    take("video", out.video);
    take("photos", out.photos);
    take("microblog", out.microblog);
    return out;
}

RewardLinks RewardLinks::FromJson(std::string_view json) {
    return FromJson(json, RewardLinks{});
}

const RewardLinks& RewardLinks::Current() {
    if (!g_links) {
        // The defaults are in place before the file is looked for, so a missing folder or file
        // still leaves a full set, and the file is not tried again until Reset.
        g_links = std::make_unique<RewardLinks>();
        if (!Application::persistentDataPath.empty()) {
            std::ifstream in(Application::persistentDataPath / "links.json");
            if (in) {
                std::stringstream text;
                text << in.rdbuf();
                *g_links = FromJson(text.str());
            }
        }
    }
    return *g_links;
}

void RewardLinks::Set(const RewardLinks& links) {
    // The copy is made before the old set is freed, so even the result of Current can be passed
    // in.
    g_links = std::make_unique<RewardLinks>(links);
}

void RewardLinks::Reset() {
    g_links.reset();
}
