#include "app/AppOptions.h"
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
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

int runHeadless(const AppOptions& o) {
    Random::InitState(o.seed ? o.seed : 1);
    RenderSystem::setVisibilityOnly(true); // nothing is drawn: skip building the draw lists
    auto backendOwned = std::make_unique<HeadlessBackend>(o.screenWidth, o.screenHeight, o.dpi);
    HeadlessBackend& backend = *backendOwned;
    Engine engine(std::move(backendOwned));

    GameSceneConfig config;
    config.master = o.master;
    config.timeUrl = o.timeUrl;
    config.headless = true;
    config.saveEvery = o.saveEvery;
    config.adsMode = o.ads;
    GameScene::build(engine.scene(), config);
    // The master data check has already logged its one line naming the table and row (stderr and the log
    // file); saying it again here would only print it twice.
    if (!GameScene::startupError().empty()) return 3;
    if (o.autoMode) GameScene::setAutoMode(true);

    const auto wallStart = std::chrono::steady_clock::now();
    const double end = o.seconds;
    double nextTap = o.tapRate > 0 ? 0.0 : -1;
    int64_t taps = 0;
    // A tapping player also sees the fairy: once in each crossing, at a moment of the player's own choosing
    // (a source of its own, so the game's draws stay the game's), and presses what an ad puts in front of
    // them once they can.
    SeededRandom player((o.seed ? o.seed : 1) * 7919 + 17);
    int fairyVisit = 0;
    double fairyTapAt = -1, controlAt = -1;
    while (Time::unscaledTimeAsDouble() + 1e-9 < end) {
        const double now = Time::unscaledTimeAsDouble();
        if (o.tapRate > 0) {
            if (GameScene::fairyVisits() != fairyVisit) { // a new crossing: pick the moment
                fairyVisit = GameScene::fairyVisits();
                fairyTapAt = now + player.range(1.0f, 36.0f);
            }
            // At that moment, or as soon after it as nothing covers her.
            const auto fairy =
                fairyTapAt >= 0 && now + 1e-9 >= fairyTapAt ? GameScene::fairyPoint() : std::nullopt;
            if (fairy) {
                backend.tap(*fairy, 1);
                fairyTapAt = -1;
            }
            const auto control = GameScene::adControlPoint();
            if (!control) {
                controlAt = -1;
            } else if (controlAt < 0) {
                controlAt = now + player.range(0.5f, 1.5f);
            } else if (now + 1e-9 >= controlAt) {
                backend.tap(*control, 2);
                controlAt = -1;
            }
        }
        // Taps go through the real input path: a finger down and up on the battle field.
        if (nextTap >= 0 && Time::unscaledTimeAsDouble() + 1e-9 >= nextTap) {
            backend.tap(GameScene::battleFieldPoint());
            ++taps;
            nextTap += 1.0 / o.tapRate;
        }
        engine.step();
    }
    engine.scene().runApplicationPause(true); // the app goes away as it would on a phone
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    nlohmann::ordered_json report;
    report["frames"] = Time::frameCount();
    report["game_seconds"] = std::round(Time::unscaledTimeAsDouble() * 1000.0) / 1000.0;
    report["seed"] = o.seed ? o.seed : 1;
    report["taps"] = taps;
    nlohmann::json game = nlohmann::json::object();
    GameScene::report(game);
    for (auto& [k, v] : game.items())
        report[k] = v;
    // Wall time is last: it is the one figure that differs between identical runs.
    report["wall_seconds"] = wall;
    std::string text = report.dump(2) + "\n";
    if (o.report) {
        if (*o.report == "-") {
            std::cout << text;
        } else {
            std::ofstream out(*o.report, std::ios::binary);
            if (!out) {
                Log::error("cannot write the report to " + *o.report);
                return 1;
            }
            out << text;
        }
    }
    return 0;
}
