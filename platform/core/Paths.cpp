#include "platform/core/Paths.h"
#include "platform/core/Log.h"
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string& assetsDir() {
    static std::string s;
    return s;
}
std::string& dataDir() {
    static std::string s;
    return s;
}
} // namespace

std::string Paths::executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

const std::string& Paths::assets() {
    auto& s = assetsDir();
    if (s.empty()) {
        if (const char* env = std::getenv("ORVANE_ASSETS"); env && *env)
            s = env;
        else
            s = join(executableDir(), "assets");
    }
    return s;
}

void Paths::setAssets(std::string dir) {
    assetsDir() = std::move(dir);
}

const std::string& Paths::data() {
    auto& s = dataDir();
    if (s.empty()) {
        if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
            s = join(x, "orvane");
        else if (const char* h = std::getenv("HOME"); h && *h)
            s = join(join(h, ".local/share"), "orvane");
        else
            s = "orvane-data";
    }
    std::error_code ec;
    fs::create_directories(s, ec);
    if (ec) Log::error("cannot create the data folder " + s + ": " + ec.message());
    return s;
}

void Paths::setData(std::string dir) {
    dataDir() = std::move(dir);
}

// Joined as strings, with what `fs::path /` does on POSIX (an absolute name wins, no doubled
// separator): start-up joins a path for every picture and sound, and the path object's parsing was a
// quarter of building the scene.
std::string Paths::join(const std::string& dir, const std::string& name) {
    if (dir.empty() || (!name.empty() && name.front() == '/')) return name;
    std::string out;
    out.reserve(dir.size() + 1 + name.size());
    out += dir;
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}
