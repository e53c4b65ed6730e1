#pragma once
#include <functional>
#include <string>
#include <string_view>

// The debug log: stderr and a file in the data folder. Tests can listen in. Safe to use from any thread:
// lines never interleave, and sinks are called one line at a time.
class Log {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void info(std::string_view msg) { write(Level::Info, msg); }
    static void warning(std::string_view msg) { write(Level::Warning, msg); }
    static void error(std::string_view msg) { write(Level::Error, msg); }
    static void write(Level level, std::string_view msg);

    // Opens (appending) the log file; until then lines go to stderr only. A symbolic link or anything but
    // a plain file at that name is not opened (false, with a warning on stderr).
    static bool openFile(const std::string& path);
    static void closeFile();
    // Stderr output can be silenced (tests set ORVANE_QUIET=1); the file and sinks still get every line.
    static void setQuiet(bool quiet);
    // Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
};

// Collects log lines while alive; for tests that assert what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& text() const { return text_; }
    bool contains(std::string_view s) const { return text_.find(s) != std::string::npos; }
    int count(std::string_view s) const;
    void clear() { text_.clear(); }

private:
    int id_;
    std::string text_;
};
