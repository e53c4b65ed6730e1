#include "platform/core/Log.h"
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {
struct LogState {
    std::FILE* file = nullptr;
    bool quiet = std::getenv("ORVANE_QUIET") != nullptr;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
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
    if (!s.quiet) std::fprintf(stderr, "[%s] %.*s\n", label(level), int(msg.size()), msg.data());
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", label(level), int(msg.size()), msg.data());
        std::fflush(s.file);
    }
    for (auto& [id, sink] : s.sinks)
        sink(level, msg);
}

void Log::openFile(const std::string& path) {
    closeFile();
    state().file = std::fopen(path.c_str(), "a");
}

void Log::closeFile() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

void Log::setQuiet(bool quiet) {
    state().quiet = quiet;
}

int Log::addSink(Sink sink) {
    int id = state().nextId++;
    state().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    state().sinks.erase(id);
}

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
    for (size_t p = text_.find(s); p != std::string::npos; p = text_.find(s, p + 1))
        ++n;
    return n;
}
