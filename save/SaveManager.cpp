#include "save/SaveManager.h"
#include "battle/AutoButton.h"
#include "battle/CharaController.h"
#include "battle/MonsterController.h"
#include "data/Chara_Master.h"
#include "game/GameManager.h"

void SaveManager::Start() { loadAll(); }

void SaveManager::loadAll() {
    loadParam();
    loadPlayer();
    loadEnemy();
    loadSouls();
}

void SaveManager::loadParam() {
    GameManager* gm = GameManager::Instance();
    gm->rewriteDiamondText();
    gm->setFPS();
}

void SaveManager::loadPlayer() {
    auto* master = GetComponent<Chara_Master>();
    if (player && master) player->setNewChara(master->getCharaStatus(-1), true);
}

void SaveManager::loadEnemy() {
    if (enemy) enemy->init();
}

void SaveManager::loadSouls() {}

void SaveManager::LateUpdate() { flush(); }

void SaveManager::flush() {
    if (is_save_delete) return;
    if (is_player_save) {
        ++writes_player;
        is_player_save = false;
    }
    if (is_param_save) {
        ++writes_param;
        is_param_save = false;
    }
    if (is_enemy_save) {
        ++writes_enemy;
        is_enemy_save = false;
    }
    if (is_soul_save) {
        ++writes_soul;
        is_soul_save = false;
    }
}
