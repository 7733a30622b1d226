/*
 * Writes each message as one escaped line to stderr and an optional file, then passes the
 * unescaped message to the registered sinks. Info, Warning and Error all go through Write, and a
 * single mutex guards the shared level, file and sink table. LogCapture registers a sink for its
 * own lifetime and keeps the lines it receives for queries.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

#include "platform/core/Object.h"

namespace {
struct LogState {
    std::mutex mutex;
    LogLevel consoleLevel = LogLevel::Info;
    std::ofstream file;
    std::map<int, Log::Sink> sinks;
    // Ids only count up, so a removed sink's id is not handed to a later one.
    int nextSink = 1;
};
LogState& State() {
    // Built on first use, so logging also works from the constructors of other static objects.
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Info(std::string_view m, const Object* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const Object* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const Object* c) { Write(LogLevel::Error, m, c); }

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    // GetName is virtual and runs before the lock is taken, so an override that logs does not
    // deadlock on the mutex.
    LogLine line{level, std::string(message), context ? context->GetName() : std::string()};
    LogState& s = State();
    // Sinks may log themselves; copy them out so a sink never runs under the lock.
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        std::string text = std::string("[") + LevelName(level) + "] " + Escape(line.message);
        if (!line.context.empty()) text += " (" + Escape(line.context) + ")";
        // The level filters the console only; the file and the sinks get every message.
        if (level >= s.consoleLevel) std::fprintf(stderr, "%s\n", text.c_str());
        if (s.file.is_open()) {
            s.file << text << '\n';
            s.file.flush();
        }
        sinks = s.sinks;
    }
    // The map is ordered by id, so sinks run in the order they were added.
    for (auto& [id, sink] : sinks) sink(line);
}

std::string Log::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) {
            out += c;
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\x";
                // Two hex digits, high half first: byte 0x1b becomes \x1b.
                out += kHex[u >> 4];
                out += kHex[u & 0xf];
            }
        }
    }
    return out;
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetFile(const std::string& path) {
    std::lock_guard lock(State().mutex);
    auto& f = State().file;
    // Opening a stream that is already open fails, so the old file is closed first; an empty path
    // just stops file logging.
    if (f.is_open()) f.close();
    if (!path.empty()) f.open(path, std::ios::app);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextSink++;
    State().sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture() {
    // The sink holds this, so the capture must stay at its address until the destructor removes
    // it.
    sink_ = Log::AddSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level && l.message.find(text) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& l : lines_)
        if (l.message.find(text) != std::string::npos) return true;
    return false;
}
