#pragma once
#include "platform/core/Component.h"
#include <cstdint>

// Settings and counters shared by the whole game. The values are process-wide statics; the component in
// the scene only advances the play-time counters.
class Game_Parameter : public Component {
public:
    enum Rarelity : int32_t { star1 = 0, star2 = 1, star3 = 2, star4 = 3, star5 = 4 };

    // The roulette keeps one slot per value, indexed by it.
    enum AttackType : int32_t { normal = 0, skill = 1, heal = 2, buff = 3, debuff = 4, miss = 5 };
    static constexpr int kAttackTypeCount = 6;

    // Screen shapes the layout adapters tell apart.
    static constexpr int32_t RATIO9_16 = 0; // also the fallback
    static constexpr int32_t RATIO9_18 = 1;
    static constexpr int32_t RATIO9_19 = 2;
    static constexpr int32_t RATIO9_21 = 3;
    static constexpr int32_t RATIO3_4 = 10;
    static constexpr int32_t RATIO10_16 = 11;

    static inline int32_t se = 30;
    static inline int32_t bgm = 30;
    // Both grow by every frame's step, so they are summed in double: a float sum stops growing after
    // days (at 2^19 s a 1/60 s step is lost in rounding). The save keeps play time as a float.
    static inline double play_time = 0;
    // Seconds since this run's network start time; start time + this = the saved last-seen time.
    static inline double one_play_time = 0;
    static inline int64_t pre_end_time = 0;
    static inline double gacha_gold = 10;
    static inline double gacha_jewel = 1;
    static inline int32_t sort_chara_type = 1;
    // Number of stage rows; later stages repeat them with this period.
    static inline int32_t max_stage = 250;
    static inline bool is_shouene = false;
    static inline bool is_exp_ball = true;
    static inline bool is_exp_text = true;
    static inline bool is_damage_text = true;
    static inline bool is_effect = true;

    // Puts every static back to its start value (a fresh process, or between tests).
    static void resetStatics();

    // One frame's step added to both play-time counters (what each frame does).
    static void addPlayTime(float step);

protected:
    void Update() override;
};
