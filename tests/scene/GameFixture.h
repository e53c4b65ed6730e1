#pragma once
// The real game scene on the headless engine: fixed 1/60 s frames, a seeded (or scripted) random source,
// the build's assets, a fresh data folder and a 1080 × 1920 screen unless told otherwise.
#include "battle/BattleGacha.h"
#include "battle/CharaController.h"
#include "battle/MonsterController.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "save/SaveManager.h"
#include "scene/GameScene.h"
#include "tests/platform/HeadlessEngine.h"
#include <filesystem>
#include <string>

// A screen size in pixels, for a fixture on another screen shape than 1080 × 1920.
struct ScreenSize {
    int width = 1080, height = 1920;
};

class GameFixture {
public:
    explicit GameFixture(uint64_t seed = 1, const std::string& master = "csv")
        : GameFixture(ScreenSize{}, seed, master) {}
    explicit GameFixture(ScreenSize screen, uint64_t seed = 1, const std::string& master = "csv")
        : GameFixture(screen, seed, [&] {
              GameSceneConfig c;
              c.master = master;
              return c;
          }()) {}
    // With the scene's settings given (ads, master); headless is always on.
    GameFixture(ScreenSize screen, uint64_t seed, GameSceneConfig config)
        : h_(seed, screen.width, screen.height) {
        namespace fs = std::filesystem;
        data_ = fs::temp_directory_path() /
                ("orvane-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::remove_all(data_);
        fs::create_directories(data_);
        Paths::setAssets(ORVANE_TEST_ASSETS);
        Paths::setData(data_.string());
        config.headless = true;
        GameScene::build(h_.scene(), config);
    }
    ~GameFixture() {
        settleSaves();
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    HeadlessEngine& engine() { return h_; }
    Scene& scene() { return h_.scene(); }
    GameManager& manager() { return *GameManager::Instance(); }
    CharaController& hero() { return *manager().player_controller; }
    MonsterController& monster() { return *manager().monster_controller; }
    BattleGacha& heroGacha() { return *findGacha("PlayerGacha"); }
    BattleGacha& monsterGacha() { return *findGacha("EnemyGacha"); }
    SaveManager& save() { return *SaveManager::Instance(); }
    void frames(int n) { h_.frames(n); }
    void advanceSeconds(float s) { h_.seconds(s); }
    // The folder, with every save write handed to the writer thread so far on disk.
    const std::filesystem::path& dataDir() const {
        settleSaves();
        return data_;
    }
    static void settleSaves() {
        if (SaveManager* s = SaveManager::Instance()) s->waitForWrites();
    }

private:
    BattleGacha* findGacha(const char* name) {
        GameObject* o = h_.scene().Find(name);
        return o ? o->GetComponent<BattleGacha>() : nullptr;
    }
    static int& counter() {
        static int c = 0;
        return c;
    }
    HeadlessEngine h_;
    std::filesystem::path data_;
};
