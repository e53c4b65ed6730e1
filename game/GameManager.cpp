/*
 * Holds the state a run shares and carries it through its turns: a cleared stage, a reincarnation,
 * the time away and a shared screenshot. Clearing a stage raises now_stage, redraws it through
 * setStage and saves. A reincarnation hands the hero's status to a soul, brings in a drawn
 * character and restarts at stage 1, leaving a bonus in tensei_bonus_num that is paid by a
 * separate call. The offline reward is a loop: retryGetTime asks for the time, and onGetTime
 * either waits and asks again or sets start_time and goes on to checkCloseTime, which reads it.
 * Both rewards come out as dropped diamond objects through dropDiamond.
 */
#include "game/GameManager.h"
#include "battle/CharaController.h"
#include "battle/DiamondController.h"
#include "battle/ExpBallController.h"
#include "battle/MonsterController.h"
#include "battle/ObjectPool.h"
#include "battle/SoulController.h"
#include "data/Character_Sprites.h"
#include "data/Game_Parameter.h"
#include "data/Stage_Sprites.h"
#include "gacha/GachaManager.h"
#include "game/NTP.h"
#include "game/PassiveSkillManager.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/share/ShareService.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/SaveManager.h"
#include "services/LinkSettings.h"
#include <cmath>
#include <filesystem>
#include <type_traits>

void GameManager::Awake() {
    SingletonComponent<GameManager>::Awake();
    Screen::setSleepTimeout(Screen::NeverSleep);
    checkAspectRatio();
    setStage();
}

void GameManager::Start() {
    if (auto* tm = TweenManager::current()) tm->setCapacity(500, 100);
}

void GameManager::setStage() {
    if (stage_text) stage_text->setText(NumberFormat::integer(now_stage));
    // The background changes every ten stages: stages 1 to 10 use sprite 0 and 11 to 20 use sprite
    // 1, with stage 20 caught by m == 0. Stage 21 is back to sprite 0.
    const int m = now_stage % 20;
    const int index = (m > 10 || m == 0) ? 1 : 0;
    if (back_ground && stage_sprite) back_ground->sprite = stage_sprite->getSprite(index);
}

void GameManager::clearStage() {
    if (now_stage < kMaxStage) now_stage += 1; // saturates: a wrapped stage would be refused on loading
    // The record only rises, so it survives the return to stage 1 in tensei.
    if (max_stage < now_stage) max_stage = now_stage;
    setStage();
    is_game_wait = false;
    SaveManager::Instance()->saveParam();
}

void GameManager::setLv(int lv, double exp, double max_exp) {
    if (lv_text) lv_text->setText("Lv " + NumberFormat::integer(lv));
    // The fill is the share of the level already earned: 30 of 120 gives 0.25. max_exp must not be
    // zero.
    if (exp_bar) exp_bar->setFillAmount(static_cast<float>(exp / max_exp));
}

// The difference is scaled by a random factor around 1, then rounded up. Attack 60 against defence
// 35 with a factor of 1.05 gives 26.25, so 27. When defence matches or exceeds attack the result
// is zero or less, and the hit still deals 1.
double GameManager::getDamage(double attack, double defence) {
    const double r = static_cast<double>(Random::Range(0.9f, 1.1f));
    const double d = std::ceil((attack - defence) * r);
    return d < 1 ? 1 : d;
}

// Picks the nearest layout for width divided by height. The limits lie between the exact ratios,
// and anything from 0.51 to 0.6 keeps the 9:16 default.
void GameManager::checkAspectRatio() {
    const float r = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    aspect_ratio = Game_Parameter::RATIO9_16;
    if (r > 0.7f)
        aspect_ratio = Game_Parameter::RATIO3_4;
    else if (r > 0.6f)
        aspect_ratio = Game_Parameter::RATIO10_16;
    // Tested from the narrowest up, since a very tall screen passes all three tests. 1080 by 2340
    // is about 0.46: not under 0.43, but under 0.48, so RATIO9_19.
    if (r < 0.43f)
        aspect_ratio = Game_Parameter::RATIO9_21;
    else if (r < 0.48f)
        aspect_ratio = Game_Parameter::RATIO9_19;
    else if (r < 0.51f)
        aspect_ratio = Game_Parameter::RATIO9_18;
}

void GameManager::setFPS() {
    Application::setTargetFrameRate(Game_Parameter::is_shouene ? 30 : 60);
}

float GameManager::adHeight() {
    // Converts pixels to density-independent units, where 160 dpi is one to one. 1920 pixels at
    // 480 dpi make 640 units, which gives a height of 50.
    const float h = static_cast<float>(Screen::height()) / (Screen::dpi() / 160.0f);
    if (h > 720) return 70;
    if (h > 400) return 50;
    return 32;
}

void GameManager::rewriteDiamondText() {
    if (diamond_text) diamond_text->setText(NumberFormat::integer(diamond_num));
}

// The balance is not checked here, so the caller first makes sure num can be paid, as
// KyouseiTenseiButton does with usable(). Nothing is saved here either.
void GameManager::useDiamond(int num) {
    diamond_num -= num;
    diamonds_spent += num;
    rewriteDiamondText();
}

void GameManager::createExpBall(double exp, Vector3 pos) {
    // Counted before the template check, so the report includes the experience even when no ball
    // can be made.
    exp_dropped += exp;
    if (!exp_ball) return;
    GameObject& ball = ObjectPool::instance().GetSceneObject(exp_ball, pos, Quaternion::identity(), nullptr);
    if (auto* c = ball.GetComponent<ExpBallController>()) c->enemyDrop(exp);
}

void GameManager::createExpText(double exp, Vector3 pos) {
    if (!Game_Parameter::is_exp_text || !exp_text) return;
    GameObject& t =
        ObjectPool::instance().GetSceneObject(exp_text, pos, Quaternion::identity(), damage_obj.get());
    if (auto* text = t.GetComponentInChildren<Text>()) text->setText("+" + NumberFormat::general(exp));
}

// Makes one object per diamond and hands each to fairyDrop; diamond_num is not raised in this
// function. A num of zero or less drops nothing.
void GameManager::dropDiamond(int num) {
    if (!diamond_template) return;
    for (int i = 0; i < num; ++i) {
        GameObject& d = ObjectPool::instance().GetSceneObject(diamond_template, {0, 0, 0},
                                                              Quaternion::identity(), nullptr);
        d.SetActive(true);
        if (auto* dc = d.GetComponent<DiamondController>()) dc->fairyDrop();
    }
}

// --- reincarnation -----------------------------------------------------------------------------------------

void GameManager::culcTenseiBonus() {
    const int s = now_stage;
    // Both divisions drop the remainder: one diamond per 20 stages passed, times a factor that
    // grows by one per 100. Stage 20 gives 0, stage 21 gives 1, stage 101 gives 5 * 2 = 10 and
    // stage 250 gives 12 * 3 = 36.
    tensei_bonus_num = ((s - 1) / 20) * ((s - 1) / 100 + 1);
}

void GameManager::tensei() {
    tensei_num += 1;
    CharaController& hero = *player_controller;
    // The outgoing character stays on as a soul.
    const int k = hero.status.id;
    // This must happen before hero.setNewChara below, while the hero still carries the outgoing
    // character's status and limit breaks.
    if (auto it = soul_list.find(k); it != soul_list.end() && it->second)
        it->second->setNewChara(hero.status);
    else
        setNewSoul(k, hero.status);
    // The outgoing hero's soul may have been hidden while he was the hero, so the souls are all
    // shown first; the new hero's own is hidden again below.
    for (int id : soul_list_ids)
        if (auto& soul = soul_list[id]) soul->gameObject().SetActive(true);
    const Chara_Status c =
        GetComponent<GachaManager>() ? GetComponent<GachaManager>()->Gacha_list() : Chara_Status();
    // The outgoing character has joined the roster by now, so drawing that same character again
    // also counts as a repeat.
    if (auto it = soul_list.find(c.id); it != soul_list.end() && it->second) {
        // Drawn again: the hero goes on from the soul's record, one limit break higher.
        hero.setNewChara(it->second->status, true);
        // Raised on the hero, not on the soul's record, which stays behind until the hero's status
        // is handed back at the next reincarnation.
        hero.status.break_through += 1;
        it->second->gameObject().SetActive(false);
    } else {
        hero.setNewChara(c, true);
    }
    setSkills();
    SaveManager::Instance()->saveSouls();
    // Needs the stage the old life reached, so it must come before now_stage is reset: from stage
    // 1 the bonus would be 0.
    culcTenseiBonus();
    life_stages.push_back(now_stage);
    now_stage = 1;
    is_tutorial = false;
    setStage();
    if (monster_controller) monster_controller->tensei();
    SaveManager::Instance()->saveParam();
    SaveManager::Instance()->savePlayer();
    SaveManager::Instance()->saveNow(); // a new life is written at the end of this frame
}

void GameManager::dropTenseiBonus() {
    if (tensei_bonus_num <= 0) return;
    if (TenseiBonusWindow) TenseiBonusWindow->SetActive(true);
    if (tensei_bonus_diamond) tensei_bonus_diamond->setText("×　" + NumberFormat::integer(tensei_bonus_num));
    dropDiamond(tensei_bonus_num);
    // Cleared once dropped, so a second call finds nothing owed and returns at the top.
    tensei_bonus_num = 0;
}

// --- the soul roster
// ----------------------------------------------------------------------------------------

void GameManager::setNewSoul(int id, const Chara_Status& cs) {
    // Refusing a known id keeps soul_list_ids free of duplicates. The id enters the map and the
    // order list only after the template and its SoulController are found, so an early return
    // leaves both untouched.
    if (soul_list.count(id)) {
        Log::error("a soul for character " + std::to_string(id) + " is already in the roster");
        return;
    }
    if (!soul_template) return;
    GameObject& fig =
        ObjectPool::instance().GetSceneObject(soul_template, {0, 0, 0}, Quaternion::identity(), nullptr);
    if (soul_parent) fig.SetParent(soul_parent.get(), true);
    auto* soul = fig.GetComponent<SoulController>();
    if (!soul) return;
    soul_list[id] = Ref<SoulController>(soul);
    soul->setNewChara(cs);
    if (chara_sprites) soul->setTexture(chara_sprites->getDotTexture(cs.texutre_id));
    soul_list_ids.push_back(id);
}

void GameManager::checkSoulList() {
    // The hero's own soul is hidden while he fights. Without a hero, INT32_MIN stands in for an id
    // that no soul should match, so the souls are shown.
    const int heroId = player_controller ? player_controller->status.id : INT32_MIN;
    for (int id : soul_list_ids) {
        auto& soul = soul_list[id];
        if (soul) soul->gameObject().SetActive(soul->status.id != heroId);
    }
}

void GameManager::changeSoulEnable(int id, bool flg) {
    auto it = soul_list.find(id);
    if (it == soul_list.end() || !it->second) {
        Log::error("no soul for character " + std::to_string(id) + " to show or hide");
        return;
    }
    // setEnabled takes no argument, so the flag must be in the status before the call.
    it->second->status.enabled = flg;
    it->second->setEnabled();
}

// --- passive skills --------------------------------------------------------------------------------------

void GameManager::setSkills() {
    if (auto* p = GetComponent<PassiveSkillManager>()) p->setSkills();
}

std::string GameManager::getPassiveSkill(const Chara_Status& cs, bool is_next) {
    std::string s;
    appendPassiveSkill(s, cs, is_next);
    return s;
}

void GameManager::appendPassiveSkill(std::string& out, const Chara_Status& cs, bool is_next) {
    const bool isHero = player_controller && cs.id == player_controller->status.id;
    // For the hero the live count is used, because the soul's record of the same character can lag
    // behind it.
    const int bt = isHero ? player_controller->status.break_through : cs.break_through;
    const int level = bt + 1;
    // With is_next only the fixed gain of one more limit break is written. Otherwise the total
    // goes between the two texts, and its type picks the format: a double gets two decimals, an
    // integer none.
    auto line = [&](const char* next, const char* before, auto value, const char* after) {
        if (is_next) {
            out += next;
            return;
        }
        out += before;
        if constexpr (std::is_same_v<decltype(value), double>)
            NumberFormat::appendFixed(out, value, 2);
        else
            NumberFormat::appendInteger(out, value);
        out += after;
    };
    switch (PassiveSkillManager::skillOf(cs.id)) {
    case PassiveSkillManager::Skill::Speed:
        // Speed counts from bt while the other skills count from level. With 4 limit breaks this
        // shows 0.12, Heal shows 5 and MaxHp shows 50.
        return line("SPD -0.03秒", "全員のSPDを-", bt * 0.03, "秒(最大-3秒）");
    case PassiveSkillManager::Skill::Heal:
        return line("回復量 +1", "ポーションの回復量を+", int64_t{level}, "");
    case PassiveSkillManager::Skill::SkillDamage:
        return line("ATK +0.01倍", "SkillのATKを+", level * 0.01, "倍");
    case PassiveSkillManager::Skill::Defence:
        return line("DEF +1", "全員のDEFを+", int64_t{level}, "");
    case PassiveSkillManager::Skill::Attack:
        return line("ATK +1", "全員のATKを+", int64_t{level}, "");
    case PassiveSkillManager::Skill::MinimumDamage:
        return line("ダメージ +1", "全員の最低ダメージを+", int64_t{level}, "");
    case PassiveSkillManager::Skill::MaxHp:
        return line("MAXHP +10", "MAXHPを+", int64_t{level} * 10, "");
    case PassiveSkillManager::Skill::None:
        return;
    }
}

// --- network time and the offline reward (begin) -----------------------------------------------------------

void GameManager::retryGetTime() {
    // Drops a retry that is still waiting, so a direct call does not end up with two loops. A
    // fetch already out is replaced inside GetTimestamp.
    if (retry_get_time_) StopCoroutine(retry_get_time_);
    retry_get_time_ = {};
    if (!ntp) {
        Log::error("GameManager: no time fetcher (ntp) is set; the offline reward is off");
        return;
    }
    ntp->GetTimestamp([this](std::optional<int64_t> time) { onGetTime(time); });
}

void GameManager::onGetTime(std::optional<int64_t> time) {
    if (!time) {
        // Without a service address no later try could succeed (the fetcher said so once).
        if (NTP::NTP_URL.empty()) return;
        // The handle is kept so that retryGetTime can stop this wait.
        retry_get_time_ = StartCoroutine(_nextRetryGetTime());
        return;
    }
    start_time = *time;
    checkCloseTime();
}

Routine GameManager::_nextRetryGetTime() {
    co_await WaitForSeconds{2};
    // Cleared before the call, or retryGetTime would stop the very routine it is running in.
    retry_get_time_ = {};
    retryGetTime();
}

int32_t GameManager::presentNum(int64_t now, int64_t last_seen) {
    // A last-seen time later than now (a clock set back, a bad reply once saved) pays nothing; the
    // difference is taken without overflow whatever the saved value.
    if (now <= last_seen) return 0;
    const uint64_t away = static_cast<uint64_t>(now) - static_cast<uint64_t>(last_seen);
    // Only full hours count: 3599 seconds give 0, 7300 give 2, and 40000 give 11, which is cut to
    // 10. The limit is applied before narrowing to 32 bits, so a huge gap cannot wrap.
    const uint64_t hours = away / static_cast<uint64_t>(kPresentSeconds);
    return hours > static_cast<uint64_t>(kPresentMax) ? kPresentMax : static_cast<int32_t>(hours);
}

void GameManager::checkCloseTime() {
    const int64_t pre = Game_Parameter::pre_end_time;
    Log::info("offline reward: last seen " + std::to_string(pre) + ", network time " +
              std::to_string(start_time));
    if (pre == 0) return; // first launch, or no network time was ever saved
    const int32_t h = presentNum(start_time, pre);
    if (h >= 1) {
        if (present_window) present_window->SetActive(true);
        if (present_num_text) present_num_text->setText("×　" + NumberFormat::integer(h));
        dropDiamond(h);
        rewriteDiamondText();
    }
    SaveManager::Instance()->saveParam();
}

// --- network time and the offline reward (end) -------------------------------------------------------------

// --- share and links (begin) -------------------------------------------------------------------------------

std::string GameManager::shareText(int tensei_num, const std::string& ios_url,
                                   const std::string& android_url) {
    const std::string crlf = "\r\n";
    return "Velmaris『Orvane』" + crlf + std::to_string(tensei_num) + "回転生したよ！" + crlf + crlf +
           "iOS:" + ios_url + " " + crlf + "Android:" + android_url + " " + crlf + "#Orvane";
}

void GameManager::Share() {
    if (is_sharing_) return;
    StartCoroutine(_Share());
}

Routine GameManager::_Share() {
    namespace fs = std::filesystem;
    is_sharing_ = true;
    const std::string path = Paths::data() + "/image.png";
    std::error_code ec;
    // The old picture has to go first, because the loop below takes the existence of the file as
    // the sign that the new one is written.
    if (fs::exists(path, ec)) {
        fs::remove(path, ec);
        if (ec || fs::exists(path)) {
            // Sharing now would send the picture of an earlier moment.
            Log::error("share: cannot delete the old " + path + " (" + ec.message() + "); nothing is shared");
            // Each way out of the routine clears the flag; left set, it would make Share ignore
            // every later press.
            is_sharing_ = false;
            co_return;
        }
    }
    // Given as a bare name, while the loop waits for the full path, so the capture must land under
    // Paths::data().
    ScreenCapture::CaptureScreenshot("image.png");
    while (!fs::exists(path, ec))
        co_await WaitForEndOfFrame{};
    // Read anew for each share, not kept from an earlier one.
    const LinkSettings links = LinkSettings::load();
    ShareService::current().share(shareText(tensei_num, links.ios_store_url, links.android_store_url), "",
                                  path);
    is_sharing_ = false;
}

void GameManager::openPrivacyPolicy() {
    ShareService::current().openURL(LinkSettings::load().privacy_policy_url);
}

// --- share and links (end) ---------------------------------------------------------------------------------
