/*
 * Sends each line to stderr, to the open log file and to every sink, all under one recursive
 * mutex, so a line has reached all of them before another thread's line starts. The state is
 * created on first use, which lets code log during static initialisation. LogCapture is a sink
 * that lives as long as its object.
 */
#include "platform/core/Log.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct LogState {
    std::FILE* file = nullptr;
    // Only the presence of the variable counts, so a value of 0 silences stderr too; setQuiet can
    // change this later.
    bool quiet = std::getenv("ORVANE_QUIET") != nullptr;
    // Ordered by id, and ids only grow, so sinks are called in the order they were added.
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    // Lines come from the main thread and the save writer; a sink may log in turn, hence recursive.
    std::recursive_mutex mutex;
};
LogState& state() {
    static LogState s;
    return s;
}
const char* label(Log::Level l) {
    switch (l) {
    case Log::Level::Info:
        return "info";
    case Log::Level::Warning:
        return "warning";
    case Log::Level::Error:
        return "error";
    }
    return "?";
}
} // namespace

void Log::write(Level level, std::string_view msg) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // A string_view need not end in a null character, hence the explicit length.
    if (!s.quiet) std::fprintf(stderr, "[%s] %.*s\n", label(level), int(msg.size()), msg.data());
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", label(level), int(msg.size()), msg.data());
        // Hands the line to the system at once, so it is not lost in the buffer if the process
        // crashes.
        std::fflush(s.file);
    }
    for (auto& [id, sink] : s.sinks)
        sink(level, msg);
}

bool Log::openFile(const std::string& path) {
    closeFile();
    // Never through a link planted at the log's name, and only onto a plain file.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    std::string why;
    struct stat st {};
    if (fd < 0) {
        // With O_NOFOLLOW, opening a symbolic link fails with ELOOP.
        why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "it is not a plain file";
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        // The old file is already closed here, so this warning reaches only stderr and the sinks.
        write(Level::Warning,
              "the log file " + path + " was not opened (" + why + "); logging to stderr only");
        return false;
    }
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) {
        ::close(fd);
        return false;
    }
    std::lock_guard lock(state().mutex);
    state().file = f;
    return true;
}

void Log::closeFile() {
    std::lock_guard lock(state().mutex);
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

void Log::setQuiet(bool quiet) {
    std::lock_guard lock(state().mutex);
    state().quiet = quiet;
}

int Log::addSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    int id = state().nextId++;
    state().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(state().mutex);
    state().sinks.erase(id);
}

// The sink keeps a pointer to this object, which is why copying is deleted and the destructor has
// to remove it.
LogCapture::LogCapture()
    : id_(Log::addSink([this](Log::Level, std::string_view m) {
          text_.append(m);
          text_.push_back('\n');
      })) {}

LogCapture::~LogCapture() {
    Log::removeSink(id_);
}

int LogCapture::count(std::string_view s) const {
    int n = 0;
    // The search resumes one character after each match, so overlaps count: "aa" occurs twice in
    // "aaa".
    for (size_t p = text_.find(s); p != std::string::npos; p = text_.find(s, p + 1))
        ++n;
    return n;
}
