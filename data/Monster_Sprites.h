#pragma once
#include "data/Stage_Master.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The monster pictures (index = monster number − 1) and the stage rows that say which monster each
// stage shows.
class Monster_Sprites : public Component {
public:
    static constexpr int kMonsterPictures = 64;

    // A picture is looked up in the content pack when first shown (an entry not asked for yet is empty).
    mutable std::vector<std::shared_ptr<Sprite>> sprites;
    // How a picture is shown (set before the first is asked for); none keeps the pack's sprite.
    std::function<std::shared_ptr<Sprite>(const std::shared_ptr<Sprite>&)> style;
    // Made empty at construction, so a loader that wakes before this component loses nothing.
    std::map<int, Stage_Master> stage_monster;

    // Throws std::invalid_argument when the stage id is already present.
    void setStageMonster(int id, Stage_Master sm);
    // The stage row of the current stage: stages repeat the rows every Game_Parameter::max_stage.
    int getStageNum() const;
    static int stageRowOf(int stage);
    // The monster of the current stage for slot pos (3, 2, anything else = 1); writes its picture index.
    std::shared_ptr<Sprite> getMonster(int pos, int& monster_num) const;
    // The picture index that slot pos of stage row `row` gives (draws from the candidates when the slot is
    // 0). A row that is missing or has nothing to give logs an error and gives 0, the first monster.
    int pickMonsterIndex(int row, int pos) const;
    std::shared_ptr<Sprite> getMonsterSprite(int num) const;

    // Makes room for the pictures "monster/0" .. "monster/<count − 1>".
    void loadFromResources(int count = kMonsterPictures);

private:
    mutable std::vector<bool> looked_; // the entries looked up already (a missing one is asked once)
    void lookUp(int i) const;
};
