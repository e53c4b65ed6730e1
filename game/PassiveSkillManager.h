#pragma once
#include "platform/core/Component.h"

// Adds up the passive skills of every owned character (the hero and each soul) into the game state's
// seven totals.
class PassiveSkillManager : public Component {
public:
    enum class Skill { None, Speed, Heal, SkillDamage, Defence, Attack, MinimumDamage, MaxHp };

    void setSkills();
    // Adds the skill of character `type` at level `break_through` (limit breaks + 1).
    void setBreakThrough(int type, int break_through);
    static Skill skillOf(int id);

protected:
    void Start() override;
};
