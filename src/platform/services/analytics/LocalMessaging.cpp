#include "platform/services/analytics/LocalMessaging.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <vector>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

LocalMessaging::LocalMessaging(std::filesystem::path spoolDir, ServiceWorker& worker)
    : spoolDir_(std::move(spoolDir)), worker_(worker) {}

void LocalMessaging::CheckDependenciesAsync(std::function<void(DependencyStatus)> done) {
    worker_.Post([this, done = std::move(done)] {
        if (done) done(dependencyStatus);
    });
}

Subscription LocalMessaging::OnTokenReceived(std::function<void(const std::string& token)> fn) {
    Subscription sub = tokenHandlers_.Add(std::move(fn));
    worker_.Post([this] {
        std::string token;
        {
            std::lock_guard lock(mutex_);
            if (token_.empty()) {
                std::random_device rd;
                std::ostringstream s;
                for (int i = 0; i < 4; ++i) s << std::hex << rd();
                token_ = s.str();
            }
            token = token_;
        }
        tokenHandlers_.Invoke(token);
    });
    return sub;
}

Subscription LocalMessaging::OnMessageReceived(std::function<void(const MessagingMessage&)> fn) {
    return messageHandlers_.Add(std::move(fn));
}

void LocalMessaging::SubscribeAsync(const std::string& topic, std::function<void(bool)> done) {
    worker_.Post([this, topic, done = std::move(done)] {
        bool ok = !topic.empty() && !failingTopics.count(topic);
        if (ok) {
            std::lock_guard lock(mutex_);
            topics_.insert(topic);
        }
        if (done) done(ok);
    });
}

bool LocalMessaging::subscribedTo(const std::string& topic) const {
    std::lock_guard lock(mutex_);
    return topics_.count(topic) != 0;
}

void LocalMessaging::Deliver(MessagingMessage message) {
    worker_.Post([this, m = std::move(message)] { messageHandlers_.Invoke(m); });
}

void LocalMessaging::Tick(float unscaledSeconds) {
    sinceScan_ += unscaledSeconds;
    if (sinceScan_ < kScanInterval) return;
    sinceScan_ = 0;
    // Frames of a fixed-step run can outpace the worker; waiting here keeps "within a second" true.
    if (settleEachScan) worker_.WaitIdle();
    // Files wait in the spool until someone listens, as messages wait for an app that has not registered.
    if (messageHandlers_.size() == 0) return;
    ScanNow();
    if (settleEachScan) worker_.WaitIdle();
}

void LocalMessaging::ScanNow() {
    if (scanQueued_.exchange(true)) return;
    worker_.Post([this] {
        Scan();
        scanQueued_ = false;
    });
}

std::optional<MessagingMessage> LocalMessaging::Parse(const std::string& text) {
    auto read = JsonInput::Parse(text);
    if (!read || !read.doc->is_object()) return std::nullopt;
    const nlohmann::json& doc = *read.doc;
    auto asText = [](const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); };
    MessagingMessage m;
    if (auto it = doc.find("from"); it != doc.end()) m.from = asText(*it);
    if (auto it = doc.find("messageId"); it != doc.end()) m.messageId = asText(*it);
    if (auto it = doc.find("notification"); it != doc.end() && !it->is_null()) {
        if (!it->is_object()) return std::nullopt;
        MessageNotification n;
        if (auto t = it->find("title"); t != it->end()) n.title = asText(*t);
        if (auto b = it->find("body"); b != it->end()) n.body = asText(*b);
        m.notification = n;
    }
    if (auto it = doc.find("data"); it != doc.end() && !it->is_null()) {
        if (!it->is_object()) return std::nullopt;
        for (auto& [k, v] : it->items()) m.data[k] = asText(v);
    }
    return m;
}

void LocalMessaging::Scan() {
    std::error_code ec;
    if (!std::filesystem::is_directory(spoolDir_, ec)) return;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::directory_iterator(spoolDir_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // Only finished plain files: a writer drops "name.json.tmp" and renames it when done, and a link
        // could point the game at any file on the machine.
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());  // name order is arrival order for writers that number them
    for (const auto& file : files) {
        std::string text;
        bool tooBig = std::filesystem::file_size(file, ec) > kMaxMessageBytes;
        if (!tooBig) {
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        auto message = tooBig ? std::nullopt : Parse(text);
        if (!message) {
            Log::Warning("Messaging: " + file.filename().string() + " is not a message; renamed to .bad");
            std::filesystem::rename(file, std::filesystem::path(file).replace_extension(".bad"), ec);
            if (ec) std::filesystem::remove(file, ec);
            continue;
        }
        // Taken aside while it is reported, so a crash in a handler cannot replay it for ever; put back when
        // nobody listened any more (the game is closing), so it is not lost.
        std::filesystem::path taken = file;
        taken += ".taken";
        std::filesystem::rename(file, taken, ec);
        if (ec) continue;
        if (messageHandlers_.Invoke(*message) > 0) {
            std::filesystem::remove(taken, ec);
        } else {
            std::filesystem::rename(taken, file, ec);
            break;
        }
    }
}
