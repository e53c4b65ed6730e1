/*
 * Builds the labelled status lines from a soul's record and the game state's passive bonuses. Each
 * function clears the caller's string first, so one buffer can serve many lines if it is used
 * between calls.
 */
#include "ui/StatusTexts.h"
#include "data/Chara_Status.h"
#include "game/GameManager.h"
#include "platform/core/NumberFormat.h"

namespace {
// Value and bonus stay separate instead of being summed: 120 with a bonus of 5 under "ATK:" reads
// "ATK:120 + 5".
void valueLine(std::string& out, const char* label, double value, int bonus) {
    out.clear();
    out += label;
    NumberFormat::appendGeneral(out, value);
    out += " + ";
    NumberFormat::appendInteger(out, bonus);
}
} // namespace

void StatusTexts::level(std::string& out, const char* prefix, const Chara_Status& cs) {
    out.clear();
    out += prefix;
    NumberFormat::appendInteger(out, cs.level);
}

void StatusTexts::maxHp(std::string& out, const Chara_Status& cs, const GameManager& gm) {
    valueLine(out, "MHP:", cs.getMHPGenkai(), gm.passive_skill_hp);
}

void StatusTexts::attack(std::string& out, const Chara_Status& cs, const GameManager& gm) {
    valueLine(out, "ATK:", cs.getAtkGenkai(), gm.passive_skill_atk);
}

void StatusTexts::defence(std::string& out, const Chara_Status& cs, const GameManager& gm) {
    valueLine(out, "DEF:", cs.getDefGenkai(), gm.passive_skill_def);
}

void StatusTexts::speed(std::string& out, const Chara_Status& cs, const GameManager& gm) {
    out.clear();
    out += "SPD:";
    NumberFormat::appendFixed(out, cs.spd, 1);
    out += " - ";
    NumberFormat::appendFixed(out, gm.passive_skill_spd, 2);
    out += " 秒";
}

void StatusTexts::activeSkill(std::string& out, const GameManager& gm) {
    out.clear();
    out += "全員のATKの";
    // The multiplier starts at 2, so a bonus of 0.5 shows 2.50.
    NumberFormat::appendFixed(out, gm.passive_skill_skill_dmg + 2.0f, 2);
    out += "倍の攻撃";
}

void StatusTexts::limitBreak(std::string& out, const Chara_Status& cs) {
    out.clear();
    out += "+";
    NumberFormat::appendInteger(out, cs.break_through);
}
