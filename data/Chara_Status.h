#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The status of one character or monster: a master row, the hero, the monster, a soul or a gacha
// result. The field order is also the member order of its saved JSON text.
class Chara_Status {
public:
    int32_t id = 0;
    int32_t rare = 0;
    std::string name;
    double max_hp = 0;
    double hp = 0;
    double atk = 0;
    double def = 0;
    float spd = 0; // roulette wait in seconds; smaller is faster
    double next_hp = 0;
    double next_atk = 0;
    double next_def = 0;
    double next_exp = 0;
    int32_t level = 1;
    double exp = 0;
    bool is_battle = false;
    int32_t keep_num = 0;
    std::vector<int32_t> type;
    int32_t texutre_id = 0;
    int32_t break_through = 0;
    bool enabled = true;

    // The highest level a record may hold; levelling stops there instead of wrapping.
    static constexpr int32_t kMaxLevel = 1'000'000'000;

    // Name and type list are never changed in place, so a plain copy serves every holder.
    Chara_Status Clone() const { return *this; }

    double getHP() const;
    double getMHPGenkai() const;
    double getAtkGenkai() const;
    double getDefGenkai() const;
    // With the passive bonuses of the game state (GameManager must be in the scene).
    double getMHPAll() const;
    double getAtkAll() const;
    double getDefAll() const;
    float getSPDAll() const;

    // The limit-break factor: break_through × 0.01 taken in single precision, then widened.
    double genkaiFactor() const;

    // One JSON object with the twenty fields in order; doubles and the float read back exactly.
    std::string ToJson() const;
    // Members that are absent keep the defaults of a new record. Throws std::runtime_error naming the
    // member on text that is not such an object or on a member of the wrong kind.
    static Chara_Status FromJson(const std::string& text);

    bool operator==(const Chara_Status&) const = default;
};
