#pragma once
// Diagnostic log with three levels. Lines go to stderr (and an optional file); tests capture them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Object;

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string message;
    std::string context;  // name of the context object, empty when none
};

class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // Lines below this level are not printed to stderr (they still reach captures and the file).
    static void SetConsoleLevel(LogLevel level);
    // Also append every line to this file; empty path turns the file off.
    static void SetFile(const std::string& path);

    // The text with every control character written as an escape ("\n", "\0", "\x1b"), so a value from
    // outside the game can neither start a line of its own nor drive the terminal. The writer applies it
    // to every line it prints; sinks get the message as it was given.
    [[nodiscard]] static std::string Escape(std::string_view text);

    using Sink = std::function<void(const LogLine&)>;
    // Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives. Used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Number of lines at this level whose message contains the text.
    int Count(LogLevel level, std::string_view text = {}) const;
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int sink_ = -1;
};
