/*
 * Turns each event into JSON, appends it to the events file and, if an upload address is set,
 * queues it for sending. A full batch, a Tick after the flush interval or a call to Flush leads to
 * FlushLocked, which sends one batch at a time from the front of the queue. The completion handler
 * counts the result and puts a failed batch back. mutex_ guards the queue and the file writes, and
 * is released while a request is submitted.
 */
#include "platform/services/analytics/LocalAnalytics.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

std::string UtcTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    // The remainder keeps just the part below a second: 5123 ms since the epoch gives 123.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

LocalAnalytics::LocalAnalytics(Options options, ServiceWorker& worker)
    : options_(std::move(options)), worker_(worker) {
    // A batch size of 0 would make every flush send an empty batch and leave the queue as it was.
    if (options_.batchSize < 1) options_.batchSize = 1;
    if (!options_.uploadUrl.empty()) http_ = std::make_unique<HttpClient>();
}

LocalAnalytics::~LocalAnalytics() {
    http_.reset();
}

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    worker_.Post([this, done = std::move(done)] {
        DependencyStatus status = dependencyStatus;
        // Stored before done runs, so the callback can already read the app name.
        available_ = status == DependencyStatus::Available;
        if (done) done(status);
    });
}

std::string LocalAnalytics::DefaultAppName() const {
    return available_ ? "[DEFAULT]" : "";
}

nlohmann::json LocalAnalytics::EventJson(const std::string& name,
                                         const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json params = nlohmann::json::object();
    // Numbers stay JSON numbers and text stays text. When two parameters share a name, the later
    // one wins.
    for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    return {{"name", name}, {"parameters", params}, {"time", UtcTimestamp()}};
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json event = EventJson(name, parameters);
    // Bytes that are not valid UTF-8 become the replacement character; the default handler would
    // throw out of LogEvent.
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::unique_lock lock(mutex_);
    if (!options_.eventsFile.empty()) {
        std::ofstream out(options_.eventsFile, std::ios::app);
        out << line << '\n';
        out.flush();
        if (!out && !fileErrorLogged_) {
            fileErrorLogged_ = true;
            Log::Error("Analytics: could not append to " + options_.eventsFile.string());
        }
    }
    if (!http_) return;
    pending_.push_back(std::move(event));
    // With a limit of 2000, the 2001st event pushes out the first. This trims only the upload
    // queue, as the file line is written earlier.
    if (pending_.size() > options_.maxPending) {
        pending_.erase(pending_.begin());
        Log::Warning("Analytics: upload queue full, dropped the oldest event");
    }
    if (static_cast<int>(pending_.size()) >= options_.batchSize) FlushLocked(lock);
}

void LocalAnalytics::Tick(float realSeconds) {
    if (!http_) return;
    std::unique_lock lock(mutex_);
    // An empty queue holds the timer at zero, so idle time does not count towards the wait of the
    // next event.
    if (pending_.empty()) {
        sinceFlush_ = 0;
        return;
    }
    sinceFlush_ += realSeconds;
    if (sinceFlush_ >= options_.flushInterval) FlushLocked(lock);
}

void LocalAnalytics::Flush() {
    std::unique_lock lock(mutex_);
    FlushLocked(lock);
}

// Leaves out a batch being uploaded, which is off the queue until it fails and comes back.
size_t LocalAnalytics::pendingUpload() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void LocalAnalytics::FlushLocked(std::unique_lock<std::mutex>& lock) {
    // While an upload is under way the events stay queued and sinceFlush_ keeps its value, so an
    // overdue partial batch goes at the first Tick after the upload ends.
    if (!http_ || pending_.empty() || uploading_) return;
    // With 45 events pending and a batch size of 20, this sends the first 20 and leaves 25.
    size_t n = std::min(pending_.size(), static_cast<size_t>(options_.batchSize));
    std::vector<nlohmann::json> batch(pending_.begin(), pending_.begin() + static_cast<long>(n));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(n));
    sinceFlush_ = 0;
    uploading_ = true;
    // The completion handler takes the same mutex, and loggers on other threads need not wait for
    // the request to be built.
    lock.unlock();

    HttpRequestSpec spec;
    spec.method = "POST";
    spec.url = options_.uploadUrl;
    spec.body =
        nlohmann::json{{"events", batch}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    spec.headers.emplace_back("Content-Type", "application/json");
    http_->Submit(std::move(spec), [this, batch](HttpResponse r) mutable {
        // An answer alone is not enough: status 204 counts as success, while 404 or 500 sends the
        // events back to the queue.
        bool ok = r.outcome == HttpOutcome::Answered && r.status >= 200 && r.status < 300;
        std::unique_lock l(mutex_);
        if (ok) {
            ++uploadsOk_;
        } else {
            ++uploadsFailed_;
            // A cancelled request is counted as failed and its events are kept, but it logs no
            // warning.
            if (r.outcome != HttpOutcome::Cancelled)
                Log::Warning(
                    "Analytics: upload to " + RedactUrl(options_.uploadUrl) + " failed (" +
                    (r.outcome == HttpOutcome::Answered ? "status " + std::to_string(r.status) : r.error) +
                    "); keeping " + std::to_string(batch.size()) + " events");
            // Back at the front, in their order, for the next upload.
            pending_.insert(pending_.begin(), batch.begin(), batch.end());
            while (pending_.size() > options_.maxPending) pending_.erase(pending_.begin());
        }
        // Must be cleared before the flush below, which would otherwise return at once. After a
        // failure no retry starts here; it waits for a later LogEvent, Tick or Flush.
        uploading_ = false;
        // A full batch that built up meanwhile goes at once.
        if (ok && static_cast<int>(pending_.size()) >= options_.batchSize) FlushLocked(l);
    });
    // Callers pass in a held lock and get it back held.
    lock.lock();
}
