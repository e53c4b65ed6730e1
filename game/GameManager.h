#pragma once
#include "data/Chara_Status.h"
#include "data/SingletonComponent.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/WakingFlag.h"
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CharaController;
class MonsterController;
class SoulController;
class Character_Sprites;
class Stage_Sprites;
class CharactorSelectItemController;
class NTP;
class Text;
class Image;
class SpriteRenderer;

// The state of the run that many parts of the game share: stage, pause flag, hero and monster, souls,
// passive totals, diamonds.
class GameManager : public SingletonComponent<GameManager> {
public:
    int32_t now_stage = 1;
    int32_t max_stage = 1;
    // The battle stands still. Souls foresee their next attack from it, so a change wakes them.
    WakingFlag is_game_wait = false;
    Ref<Text> stage_text;
    Ref<Text> lv_text;
    Ref<Image> exp_bar;
    Ref<CharaController> player_controller;
    Ref<MonsterController> monster_controller;
    // By id; the order souls joined (the roster's order) is soul_list_ids.
    std::map<int32_t, Ref<SoulController>> soul_list;
    std::vector<int32_t> sort_soul;
    Template soul_template;
    Ref<GameObject> soul_parent;
    Ref<Character_Sprites> chara_sprites;
    bool is_tutorial = true;
    bool is_auto = false;
    int32_t tensei_num = 0;
    std::vector<int32_t> soul_list_ids;
    int32_t passive_skill_hp = 0;
    int32_t passive_skill_atk = 0;
    int32_t passive_skill_def = 0;
    int32_t passive_skill_heal = 0;
    float passive_skill_spd = 0;
    int32_t passive_skill_dmg = 0;
    float passive_skill_skill_dmg = 0;
    int32_t aspect_ratio = 0;
    Ref<NTP> ntp;
    int64_t start_time = 0;
    int32_t diamond_num = 0;
    Ref<Text> diamond_text;
    Template exp_ball;
    Template exp_text;
    Ref<GameObject> damage_obj;
    bool is_inter_ad = true;
    Template diamond_template;
    Ref<GameObject> present_window;
    Ref<Text> present_num_text;
    Ref<GameObject> TenseiBonusWindow;
    Ref<Text> tensei_bonus_diamond;
    int32_t tensei_bonus_num = 0;
    Ref<SpriteRenderer> back_ground;
    Ref<Stage_Sprites> stage_sprite;
    Ref<CharactorSelectItemController> SoulListController;

    void setStage();
    void setLoadStage() { setStage(); }
    void setLv(int lv, double exp, double max_exp);
    double getDamage(double attack, double defence);
    void clearStage();
    void rewriteDiamondText();
    void useDiamond(int num);
    void setFPS();
    float adHeight();
    void checkAspectRatio();
    // Drops (experience balls and texts, reward diamonds).
    void createExpBall(double exp, Vector3 pos);
    void createExpText(double exp, Vector3 pos);
    void dropDiamond(int num);

    // Reincarnation: the change of life, the bonus it owes and its payment.
    void tensei();
    void culcTenseiBonus();
    void dropTenseiBonus();
    // From the draw of a reincarnation until its show has closed: no second one may start meanwhile.
    // Not saved; a restart during the show resumes the life that was saved.
    bool is_tensei_running = false;
    // The soul roster.
    void setNewSoul(int id, const Chara_Status& cs);
    void checkSoulList();
    void changeSoulEnable(int id, bool flg);
    // Passive skills: recomputed totals and the text of one character's skill.
    void setSkills();
    std::string getPassiveSkill(const Chara_Status& cs, bool is_next);
    // The same text added to `out` (the soul rows keep their texts and refill them while scrolling).
    void appendPassiveSkill(std::string& out, const Chara_Status& cs, bool is_next);

    // Experience dropped by monsters, and what of it reached the hero, since start (headless report).
    double exp_dropped = 0;
    double exp_gained = 0;
    // The stage each finished life reached, in order (headless report, balance work).
    std::vector<int32_t> life_stages;
    // Where the diamonds went since start (headless report, balance work): every diamond that reached the
    // counter, every one spent, how many of them bought limit breaks and forced reincarnations.
    int64_t diamonds_gained = 0;
    int64_t diamonds_spent = 0;
    int32_t limit_breaks_bought = 0;
    int32_t forced_tensei_num = 0;

    // --- network time and the offline reward (begin) ---------------------------------------------------
    // One diamond per full hour away, at most ten for one return.
    // The deepest stage a save may hold: the stage arithmetic (monster strength, the reincarnation bonus)
    // stays inside 32 bits up to here, and clearing it again stays here.
    static constexpr int32_t kMaxStage = 1'000'000;
    static constexpr int64_t kPresentSeconds = 3600;
    static constexpr int32_t kPresentMax = 10;
    // Fetches the network time; a success sets start_time and pays the time away, a failure tries again
    // 2 s later, for as long as it takes. One fetch at a time: a retry still waiting gives way.
    void retryGetTime();
    // Pays the time between the last-seen time and start_time in diamonds.
    void checkCloseTime();
    // Diamonds owed for the time from `last_seen` to `now` (Unix seconds): none when `now` is not later.
    static int32_t presentNum(int64_t now, int64_t last_seen);

private:
    Routine _nextRetryGetTime();
    void onGetTime(std::optional<int64_t> time);
    RoutineHandle retry_get_time_;
    // --- network time and the offline reward (end) -----------------------------------------------------

public:
    // --- share and links (begin) ------------------------------------------------------------------------
    // Shares a screenshot with a boast of the reincarnation count. A press while a share is on its way
    // adds nothing: that share takes the picture of this moment.
    void Share();
    // Opens the privacy-policy page in the browser.
    void openPrivacyPolicy();
    // The share text: six lines joined by CR LF, the store lines ending in a space.
    static std::string shareText(int tensei_num, const std::string& ios_url, const std::string& android_url);
    bool isSharing() const { return is_sharing_; }

private:
    Routine _Share();
    bool is_sharing_ = false;
    // --- share and links (end) --------------------------------------------------------------------------

protected:
    void Awake() override;
    void Start() override;
};
