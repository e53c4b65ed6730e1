#pragma once
// Small master tables in a temporary assets folder, and the scene objects the loaders fill.
#include "data/Chara_Master.h"
#include "data/Game_Parameter.h"
#include "data/Monster_Sprites.h"
#include "game/GameManager.h"
#include "platform/core/Paths.h"
#include "tests/platform/HeadlessEngine.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

// Points the assets and data folders at a fresh temporary folder; puts everything back at the end.
class MasterFolders {
public:
    MasterFolders() : savedAssets_(Paths::assets()), savedData_(Paths::data()) {
        std::string templ = (std::filesystem::temp_directory_path() / "orvane-master-XXXXXX").string();
        if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
        root_ = templ;
        std::filesystem::create_directories(root_ / "assets" / "text");
        std::filesystem::create_directories(root_ / "data");
        Paths::setAssets(assets());
        Paths::setData(data());
    }
    ~MasterFolders() {
        Paths::setAssets(savedAssets_);
        Paths::setData(savedData_);
        Game_Parameter::resetStatics();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    MasterFolders(const MasterFolders&) = delete;
    MasterFolders& operator=(const MasterFolders&) = delete;

    std::string assets() const { return (root_ / "assets").string(); }
    std::string data() const { return (root_ / "data").string(); }
    std::string root() const { return root_.string(); }

    void writeText(const std::string& name, const std::string& text) const {
        std::ofstream((root_ / "assets" / "text" / (name + ".csv")).string(), std::ios::binary) << text;
    }
    void removeText(const std::string& name) const {
        std::filesystem::remove(root_ / "assets" / "text" / (name + ".csv"));
    }
    // Runs SQL on a database file in the assets folder (made when missing).
    void sql(const std::string& file, const std::string& statements) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((root_ / "assets" / file).string().c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        const int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err);
        const std::string message = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

private:
    std::filesystem::path root_;
    std::string savedAssets_;
    std::string savedData_;
};

// The manager object (GameManager, Chara_Master and the loader under test) and the object tagged
// "Chara_Sprites" with Monster_Sprites, created as a scene file would be, so the loader runs on creation.
class MasterScene {
public:
    HeadlessEngine engine;
    GameObject* sprites = nullptr;
    GameObject* manager = nullptr;
    Monster_Sprites* monsters = nullptr;
    Chara_Master* master = nullptr;
    GameManager* game = nullptr;

    template <class Loader> Loader& load() {
        Scene& s = engine.scene();
        s.BeginLoad();
        sprites = &s.CreateObject("Chara_Sprites");
        sprites->tag = "Chara_Sprites";
        monsters = &sprites->AddComponent<Monster_Sprites>();
        manager = &s.CreateObject("GameManager");
        game = &manager->AddComponent<GameManager>();
        master = &manager->AddComponent<Chara_Master>();
        Loader& loader = manager->AddComponent<Loader>();
        s.EndLoad();
        return loader;
    }
};
