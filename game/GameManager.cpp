#include "game/GameManager.h"
#include "battle/DiamondController.h"
#include "battle/ExpBallController.h"
#include "battle/ObjectPool.h"
#include "data/Game_Parameter.h"
#include "data/Stage_Sprites.h"
#include "platform/Image.h"
#include "platform/NumberFormat.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/TweenManager.h"
#include "save/SaveManager.h"
#include <cmath>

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
    const int m = now_stage % 20;
    const int index = (m > 10 || m == 0) ? 1 : 0;
    if (back_ground && stage_sprite) back_ground->sprite = stage_sprite->getSprite(index);
}

void GameManager::clearStage() {
    now_stage += 1;
    if (max_stage < now_stage) max_stage = now_stage;
    setStage();
    is_game_wait = false;
    SaveManager::Instance()->saveParam();
}

void GameManager::setLv(int lv, double exp, double max_exp) {
    if (lv_text) lv_text->setText("Lv " + NumberFormat::integer(lv));
    if (exp_bar) exp_bar->setFillAmount(static_cast<float>(exp / max_exp));
}

double GameManager::getDamage(double attack, double defence) {
    const double r = static_cast<double>(Random::Range(0.9f, 1.1f));
    const double d = std::ceil((attack - defence) * r);
    return d < 1 ? 1 : d;
}

void GameManager::checkAspectRatio() {
    const float r = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    aspect_ratio = Game_Parameter::RATIO9_16;
    if (r > 0.7f)
        aspect_ratio = Game_Parameter::RATIO3_4;
    else if (r > 0.6f)
        aspect_ratio = Game_Parameter::RATIO10_16;
    if (r < 0.43f)
        aspect_ratio = Game_Parameter::RATIO9_21;
    else if (r < 0.48f)
        aspect_ratio = Game_Parameter::RATIO9_19;
    else if (r < 0.51f)
        aspect_ratio = Game_Parameter::RATIO9_18;
}

void GameManager::setFPS() { Application::setTargetFrameRate(Game_Parameter::is_shouene ? 30 : 60); }

float GameManager::adHeight() {
    const float h = static_cast<float>(Screen::height()) / (Screen::dpi() / 160.0f);
    if (h > 720) return 70;
    if (h > 400) return 50;
    return 32;
}

void GameManager::rewriteDiamondText() {
    if (diamond_text) diamond_text->setText(NumberFormat::integer(diamond_num));
}

void GameManager::useDiamond(int num) {
    diamond_num -= num;
    rewriteDiamondText();
}

void GameManager::createExpBall(double exp, Vector3 pos) {
    exp_dropped += exp;
    if (!exp_ball) return;
    GameObject& ball = ObjectPool::instance().GetSceneObject(exp_ball, pos, Quaternion::identity(), nullptr);
    if (auto* c = ball.GetComponent<ExpBallController>()) c->enemyDrop(exp);
}

void GameManager::createExpText(double exp, Vector3 pos) {
    if (!Game_Parameter::is_exp_text || !exp_text) return;
    GameObject& t = ObjectPool::instance().GetSceneObject(exp_text, pos, Quaternion::identity(), damage_obj.get());
    if (auto* text = t.GetComponentInChildren<Text>()) text->setText("+" + NumberFormat::general(exp));
}

void GameManager::dropDiamond(int num) {
    if (!diamond_template) return;
    for (int i = 0; i < num; ++i) {
        GameObject& d = ObjectPool::instance().GetSceneObject(diamond_template, {0, 0, 0}, Quaternion::identity(), nullptr);
        d.SetActive(true);
        if (auto* dc = d.GetComponent<DiamondController>()) dc->fairyDrop();
    }
}

// --- reincarnation -----------------------------------------------------------------------------------------

void GameManager::culcTenseiBonus() {
    const int s = now_stage;
    tensei_bonus_num = ((s - 1) / 20) * ((s - 1) / 100 + 1);
}

void GameManager::tensei() {}
void GameManager::dropTenseiBonus() {}
void GameManager::setNewSoul(int, const Chara_Status&) {}
void GameManager::checkSoulList() {}
void GameManager::changeSoulEnable(int, bool) {}
void GameManager::setSkills() {}
std::string GameManager::getPassiveSkill(const Chara_Status&, bool) { return ""; }
