#pragma once
#include "data/SingletonComponent.h"
#include "platform/Ref.h"
#include <string>

class CharaController;
class MonsterController;
class AutoButton;

// Keeps the player's progress in five save files and restores it at start. Requests only mark a file;
// the marked files are written once, after the frame's updates.
class SaveManager : public SingletonComponent<SaveManager> {
public:
    Ref<CharaController> player;
    Ref<MonsterController> enemy;
    Ref<GameObject> Tutrial_Window;
    Ref<AutoButton> Auto_Button;

    std::string file_game = "0000.kvf";
    std::string file_player = "0001.kvf";
    std::string file_enemy = "0002.kvf";
    std::string file_soul = "0003.kvf";
    std::string file_option = "0004.kvf";

    bool is_player_save = false;
    bool is_param_save = false;
    bool is_enemy_save = false;
    bool is_soul_save = false;
    bool is_save_delete = false;

    void saveParam() { is_param_save = true; }
    void savePlayer() { is_player_save = true; }
    void saveEnemy() { is_enemy_save = true; }
    void saveSouls() { is_soul_save = true; }
    void saveAll() { is_param_save = is_player_save = is_enemy_save = is_soul_save = true; }

    void loadAll();
    // Counts of file writes so far (reports, tests).
    int writes_player = 0, writes_param = 0, writes_enemy = 0, writes_soul = 0;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void loadParam();
    void loadPlayer();
    void loadEnemy();
    void loadSouls();
    void flush();
};
