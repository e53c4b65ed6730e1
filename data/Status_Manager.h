#pragma once
#include "platform/core/Component.h"
#include <vector>

// An older set of global counters. Nothing in the game reads them today; the stage background store
// still reports its picture count here and the four skill timers still run down.
class Status_Manager : public Component {
public:
    static inline int now_stage = 1;
    static inline int max_stage = 1;
    static inline int stage_num = 0; // number of stage backgrounds
    static inline bool is_tutorial = true;
    static inline bool is_gacha = false;
    static inline bool is_damage_view = true;
    static inline int get_diamond = 0;
    static inline int get_gold = 0;
    static inline float is_skill_exp = 0;
    static inline float is_skill_atk = 0;
    static inline float is_skill_spd = 0;
    static inline float is_skill_gold = 0;
    static inline std::vector<int> gacha_list;
    static inline std::vector<int> soul_gacha_list;
    static inline std::vector<int> chara_sort_list;

protected:
    void Awake() override;
    void Update() override;

private:
    static void countDown(float& timer, float dt);
};
