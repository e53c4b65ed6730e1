/*
 * Recomputes the passive skill totals held by GameManager from the characters the player has. A
 * fixed table maps character ids to skills; setSkills zeroes the totals, then passes the hero and
 * the listed souls to setBreakThrough, which adds each one's share. Start does this before the
 * player controller resets its maximum HP, so that step finds the new totals.
 */
#include "game/PassiveSkillManager.h"
#include "battle/CharaController.h"
#include "battle/SoulController.h"
#include "game/GameManager.h"
#include <algorithm>
#include <array>

namespace {
struct Group {
    PassiveSkillManager::Skill skill;
    std::vector<int> ids;
};
const std::array<Group, 7>& groups() {
    using S = PassiveSkillManager::Skill;
    static const std::array<Group, 7> g{{
        {S::Speed, {-1}},
        {S::Heal, {3, 5, 11, 13, 25, 26, 31, 44, 46, 48, 51, 53, 63, 73, 77, 82, 88, 92, 94, 97}},
        {S::SkillDamage, {8, 23, 34, 49, 50, 54, 56, 59, 62, 66, 69, 71, 75, 78, 84, 85, 90, 91, 98, 99}},
        {S::Defence, {10, 12, 14, 18, 19, 22, 32, 38, 41, 45, 65, 67, 70, 72, 74, 76, 79, 87, 95, 96}},
        {S::Attack, {0, 1, 4, 6, 16, 21, 27, 30, 35, 36, 47, 52, 55, 58, 61, 68, 81, 89, 93}},
        {S::MinimumDamage, {2, 15, 17, 29, 57, 60, 64, 80, 83, 86}},
        {S::MaxHp, {7, 9, 20, 24, 33, 37, 39, 40, 42, 43}},
    }};
    return g;
}
} // namespace

PassiveSkillManager::Skill PassiveSkillManager::skillOf(int id) {
    // The first group holding the id wins; an id in no group gives None, which adds nothing.
    for (const Group& g : groups())
        if (std::find(g.ids.begin(), g.ids.end(), id) != g.ids.end()) return g.skill;
    return Skill::None;
}

void PassiveSkillManager::Start() {
    setSkills();
    if (auto* gm = GameManager::Instance(); gm && gm->player_controller) gm->player_controller->resetMaxHP();
}

void PassiveSkillManager::setSkills() {
    GameManager* gm = GameManager::Instance();
    // Zeroing first lets setSkills run again without doubling the totals. With no player
    // controller they stay at zero, souls included.
    gm->passive_skill_hp = gm->passive_skill_atk = gm->passive_skill_def = gm->passive_skill_heal = 0;
    gm->passive_skill_dmg = 0;
    gm->passive_skill_spd = gm->passive_skill_skill_dmg = 0;
    if (!gm->player_controller) return;
    const Chara_Status& hero = gm->player_controller->status;
    // Levels count from 1: a character with break_through 0 still contributes at level 1.
    setBreakThrough(hero.id, hero.break_through + 1);
    for (int id : gm->soul_list_ids) {
        auto it = gm->soul_list.find(id);
        if (it == gm->soul_list.end() || !it->second) continue;
        const Chara_Status& s = it->second->status;
        // A soul with the hero's own id is skipped, or that character would count twice.
        if (s.id != hero.id) setBreakThrough(s.id, s.break_through + 1);
    }
}

void PassiveSkillManager::setBreakThrough(int type, int level) {
    GameManager* gm = GameManager::Instance();
    switch (skillOf(type)) {
    case Skill::Speed:
        // Level 1 adds nothing and level 5 adds 0.12 (0.15 - 0.03). The cap of 3 applies to the
        // running sum over all characters, not to one share.
        gm->passive_skill_spd += static_cast<float>(level) * 0.03f - 0.03f;
        if (gm->passive_skill_spd >= 3.0f) gm->passive_skill_spd = 3.0f;
        break;
    case Skill::Heal:
        gm->passive_skill_heal += level;
        break;
    case Skill::SkillDamage:
        gm->passive_skill_skill_dmg += static_cast<float>(level) * 0.01f;
        break;
    case Skill::Defence:
        gm->passive_skill_def += level;
        break;
    case Skill::Attack:
        gm->passive_skill_atk += level;
        break;
    case Skill::MinimumDamage:
        gm->passive_skill_dmg += level;
        break;
    case Skill::MaxHp:
        // Ten per level, so level 3 adds 30.
        gm->passive_skill_hp += level * 10;
        break;
    case Skill::None:
        break;
    }
}
