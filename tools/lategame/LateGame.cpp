/*
 * Grows a running game's roster to a chosen size, and locates and copies saved states. The roster
 * part goes through the game's singletons and changes nothing when the manager or its master table
 * is missing.
 */
#include "tools/lategame/LateGame.h"
#include "battle/CharaController.h"
#include "data/Chara_Master.h"
#include "game/GameManager.h"
#include "save/SaveManager.h"

void LateGame::fillRoster(int souls) {
    GameManager* gm = GameManager::Instance();
    auto* master = gm ? gm->GetComponent<Chara_Master>() : nullptr;
    if (!master) return;
    const int hero = gm->player_controller ? gm->player_controller->status.id : INT32_MIN;
    for (const auto& [id, row] : master->getCharaMaster()) {
        // Checked before each row, so souls already held count toward the target.
        if (int(gm->soul_list_ids.size()) >= souls) break;
        if (id == hero || gm->soul_list.count(id)) continue;
        gm->setNewSoul(id, row);
    }
    gm->checkSoulList();
    gm->setSkills();
    if (auto* save = SaveManager::Instance()) save->saveAll();
}

std::filesystem::path LateGame::savedState(const std::string& sourceDir) {
    return std::filesystem::path(sourceDir) / "tests" / "data" / "late_game_66";
}

void LateGame::copyState(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    // Files of the same name are replaced; others already in the target stay.
    for (auto& f : std::filesystem::directory_iterator(from))
        if (f.is_regular_file())
            std::filesystem::copy_file(f.path(), to / f.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
}
