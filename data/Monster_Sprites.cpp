/*
 * Turns a stage number into a stage row, a slot of that row into a 0-based picture index, and the
 * index into a sprite that is loaded on first request. getMonster runs the whole chain, while
 * getMonsterSprite enters at its last step. loadFromResources must size the lists first, because
 * lookUp ignores an index outside them and spriteAt then throws.
 */
#include "data/Monster_Sprites.h"
#include "data/Game_Parameter.h"
#include "data/SpriteList.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/render/Resources.h"
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

void Monster_Sprites::setStageMonster(int id, Stage_Master sm) {
    // The tables list the stages in order, so the end is the usual place and is tried first.
    const size_t before = stage_monster.size();
    // With a hint, try_emplace returns just an iterator, so the unchanged size is what reveals a
    // duplicate id.
    stage_monster.try_emplace(stage_monster.end(), id, std::move(sm));
    if (stage_monster.size() == before)
        throw std::invalid_argument("Monster_Sprites: stage " + std::to_string(id) + " is already present");
}

int Monster_Sprites::stageRowOf(int stage) {
    const int period = Game_Parameter::max_stage;
    if (period <= 0) return stage;
    // Shifting by one keeps rows 1-based: with a period of 100, stage 100 gives row 100 and stage
    // 101 gives row 1.
    return ((stage - 1) % period) + 1;
}

int Monster_Sprites::getStageNum() const {
    const GameManager* gm = GameManager::Instance();
    if (!gm) throw MissingReference("Monster_Sprites: the current stage needs the GameManager of the scene");
    return stageRowOf(gm->now_stage);
}

int Monster_Sprites::pickMonsterIndex(int row, int pos) const {
    auto it = stage_monster.find(row);
    if (it == stage_monster.end()) {
        Log::error("Monster_Sprites: no stage row " + std::to_string(row) + "; showing the first monster");
        return 0;
    }
    const Stage_Master& r = it->second;
    int v = pos == 3 ? r.monster_3 : pos == 2 ? r.monster_2 : r.monster_1;
    if (v == 0) {
        if (r.monster.empty()) {
            Log::error("Monster_Sprites: stage row " + std::to_string(row) + " has no monster for slot " +
                       std::to_string(pos) + "; showing the first monster");
            return 0;
        }
        v = r.monster[static_cast<size_t>(Random::Range(0, static_cast<int>(r.monster.size())))];
    }
    // A drawn candidate can itself be 0, which gives the first picture instead of index -1.
    return v == 0 ? 0 : v - 1;
}

std::shared_ptr<Sprite> Monster_Sprites::getMonster(int pos, int& monster_num) const {
    const int i = pickMonsterIndex(getStageNum(), pos);
    monster_num = i;
    lookUp(i);
    return spriteAt(sprites, i, "Monster_Sprites");
}

std::shared_ptr<Sprite> Monster_Sprites::getMonsterSprite(int num) const {
    lookUp(num);
    return spriteAt(sprites, num, "Monster_Sprites");
}

void Monster_Sprites::lookUp(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= looked_.size() || looked_[static_cast<size_t>(i)]) return;
    looked_[static_cast<size_t>(i)] = true;
    auto s = Resources::LoadSprite("monster/" + std::to_string(i));
    sprites[static_cast<size_t>(i)] = style && s ? style(s) : s;
}

void Monster_Sprites::loadFromResources(int count) {
    const auto n = static_cast<size_t>(std::max(count, 0));
    // Both lists are reset together, so a repeated call drops the loaded pictures and lets them be
    // looked up again.
    sprites.assign(n, nullptr);
    looked_.assign(n, false);
}
