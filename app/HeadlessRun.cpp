#include "app/AppOptions.h"
#include "app/HeadlessPlayer.h"
#include "app/PlayerProfile.h"
#include "app/RunSampler.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include "platform/render/RenderSystem.h"
#include "scene/GameScene.h"
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

namespace {
bool writeText(const std::string& path, const std::string& text, const char* what) {
    std::ofstream out(path, std::ios::binary);
    if (out) out << text;
    if (!out) {
        Log::error(std::string("cannot write the ") + what + " to " + path);
        return false;
    }
    return true;
}
// The balance lab's coarser clock: every frame is 1/fps s whatever the game's frame-rate setting. The rules
// are written in seconds, so only the moments things happen at are quantised more coarsely.
class FixedRateBackend : public HeadlessBackend {
public:
    FixedRateBackend(int width, int height, float dpi, int fps)
        : HeadlessBackend(width, height, dpi), step_(1.0 / fps) {}
    double frameStep() override {
        simulated_ += step_;
        return step_;
    }
    double realtime() override { return simulated_; }

private:
    double step_, simulated_ = 0;
};

double cpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}
} // namespace

int runHeadless(const AppOptions& o) {
    // Who plays: a profile from the designers' file, or the command line's auto mode and tap rate.
    PlayerProfile profile;
    profile.name = "command line";
    profile.autoMode = o.autoMode;
    profile.tapRate = o.tapRate;
    profile.tapFairy = o.tapRate > 0; // a tapping player sees the fairy too
    if (o.profile) {
        const std::string file = o.profilesFile.value_or(Paths::join(Paths::assets(), "profiles.json"));
        std::string error;
        auto loaded = PlayerProfile::load(file, *o.profile, error);
        if (!loaded) {
            Log::error(error);
            return 2;
        }
        profile = *loaded;
    }
    const uint64_t seed = o.seed ? o.seed : 1;
    Random::InitState(seed);
    RenderSystem::setVisibilityOnly(true); // nothing is drawn: skip building the draw lists
    std::unique_ptr<HeadlessBackend> backendOwned =
        o.fps > 0 ? std::make_unique<FixedRateBackend>(o.screenWidth, o.screenHeight, o.dpi, o.fps)
                  : std::make_unique<HeadlessBackend>(o.screenWidth, o.screenHeight, o.dpi);
    HeadlessBackend& backend = *backendOwned;
    Engine engine(std::move(backendOwned));

    GameSceneConfig config;
    config.debug = o.debug;
    config.master = o.master;
    config.timeUrl = o.timeUrl;
    config.headless = true;
    config.saveEvery = o.saveEvery;
    config.adsMode = o.ads;
    GameScene::build(engine.scene(), config);
    // The master data check has already logged its one line naming the table and row (stderr and the log
    // file); saying it again here would only print it twice.
    if (!GameScene::startupError().empty()) return 3;
    if (profile.autoMode) GameScene::setAutoMode(true);

    HeadlessPlayer player(backend, profile, seed);
    std::optional<RunSampler> sampler;
    if (o.samples || o.progress) sampler.emplace();
    const auto wallStart = std::chrono::steady_clock::now();
    const double end = o.seconds;
    while (Time::unscaledTimeAsDouble() + 1e-9 < end) {
        player.beforeFrame(Time::unscaledTimeAsDouble());
        engine.step();
        if (sampler) {
            sampler->afterFrame(Time::unscaledTimeAsDouble());
            // The CPU time so far lets the lab see what each game hour costs, whatever the machine's load.
            if (o.progress && sampler->sampledLastFrame())
                std::cout << "progress " << std::lround(Time::unscaledTimeAsDouble()) << ' ' << cpuSeconds()
                          << std::endl;
        }
    }
    engine.scene().runApplicationPause(true); // the app goes away as it would on a phone
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    nlohmann::ordered_json report;
    report["frames"] = Time::frameCount();
    report["game_seconds"] = std::round(Time::unscaledTimeAsDouble() * 1000.0) / 1000.0;
    report["seed"] = seed;
    report["taps"] = player.battleTaps();
    if (o.profile) {
        report["profile"] = profile.name;
        report["fairy_taps_by_player"] = player.fairyTaps();
        report["forced_tensei_by_player"] = player.forcedTenseiTaps();
    }
    nlohmann::json game = nlohmann::json::object();
    GameScene::report(game);
    for (auto& [k, v] : game.items())
        report[k] = v;
    if (sampler) sampler->report(report);
    // Wall time is last: it is the one figure that differs between identical runs.
    report["wall_seconds"] = wall;
    if (o.samples && !writeText(*o.samples, sampler->csv(), "samples")) return 1;
    std::string text = report.dump(2) + "\n";
    if (o.report) {
        if (*o.report == "-")
            std::cout << text;
        else if (!writeText(*o.report, text, "report"))
            return 1;
    }
    return 0;
}
