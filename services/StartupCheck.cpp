#include "services/StartupCheck.h"
#include "content/ContentManifest.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

std::string StartupCheck::findShortfalls(const Needs& n) {
    std::string out;
    auto add = [&](const std::string& s) { out += (out.empty() ? "" : "; ") + s; };
    // The content pack: every listed piece has a file (a partial pack shows holes, not a crash).
    std::error_code ec;
    int missing = 0;
    std::string first;
    for (const ContentAsset& a : ContentManifest::all()) {
        if (!fs::is_regular_file(fs::path(n.assetsDir) / a.path(), ec)) {
            if (missing++ == 0) first = a.path();
        }
    }
    if (missing > 0)
        add("content pack in " + n.assetsDir + " lacks " + std::to_string(missing) + " piece(s), first " +
            first);
    // The data folder: a probe file is written and removed again.
    const fs::path probe = fs::path(n.dataDir) / ".orvane-startup-probe";
    {
        std::ofstream f(probe, std::ios::binary | std::ios::trunc);
        if (!f || !(f << "ok") || !f.flush()) add("data folder " + n.dataDir + " is not writable");
    }
    fs::remove(probe, ec);
    if (n.wantSound && !n.soundOpen) add("no sound device");
    return out;
}

StartupCheck::~StartupCheck() {
    *alive_ = false;
    wait();
}

void StartupCheck::wait() {
    if (worker_.joinable()) worker_.join();
}

void StartupCheck::start(Needs needs) {
    if (worker_.joinable()) worker_.join();
    worker_ = std::thread([needs = std::move(needs), alive = alive_] {
        std::string shortfalls = findShortfalls(needs);
        if (shortfalls.empty() || !*alive) return;
        // The log line is written on the main loop, where every other line is.
        MainThread::post([shortfalls = std::move(shortfalls), alive] {
            if (*alive)
                Log::error("start-up check: not everything the game needs could be found: " + shortfalls);
        });
    });
}
