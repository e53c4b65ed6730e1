// Writes the saved state of a late game: `orvane_lategame DIR [SOULS]` plays a fresh game headless past
// its tutorial (seed 1, auto), fills the roster to SOULS souls (66) and writes the five save files to DIR.
// The benchmarks start the late-game frame from tests/data/late_game_66, made this way.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include "platform/render/RenderSystem.h"
#include "scene/GameScene.h"
#include "tools/lategame/LateGame.h"
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvane_lategame DIR [SOULS]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int souls = argc > 2 ? std::stoi(argv[2]) : 66;
    std::filesystem::create_directories(dir);
    for (auto& f : std::filesystem::directory_iterator(dir))
        if (f.path().extension() == ".kvf" || f.path().extension() == ".bak")
            std::filesystem::remove(f.path());
    Paths::setData(dir.string());
    Random::InitState(1);
    RenderSystem::setVisibilityOnly(true);
    {
        Engine engine(std::make_unique<HeadlessBackend>(1080, 1920, 0.0f));
        GameSceneConfig config;
        config.headless = true;
        GameScene::build(engine.scene(), config);
        GameScene::setAutoMode(true);
        engine.advanceSeconds(300); // past the tutorial, into the first lives
        LateGame::fillRoster(souls);
        engine.advanceSeconds(1); // the saves are written after this frame's updates
        engine.scene().runApplicationPause(true);
        engine.runFrames(1);
    }
    // Backups are the store's own business: the state is the five files.
    for (auto& f : std::filesystem::directory_iterator(dir))
        if (f.path().extension() != ".kvf") std::filesystem::remove(f.path());
    std::printf("orvane_lategame: %d souls saved in %s\n", souls, dir.c_str());
    return 0;
}
