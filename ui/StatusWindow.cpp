/*
 * Shows the hero's live record. OnEnable fills everything, including the portrait, name and stars,
 * while Update repeats only updateStatus about once a second. The texts pass through the shared
 * line_ buffer, so each must be written out before the next is built.
 */
#include "ui/StatusWindow.h"
#include "battle/CharaController.h"
#include "data/Character_Sprites.h"
#include "game/GameManager.h"
#include "game/GenkaitoppaButton.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/StatusTexts.h"

void StatusWindow::Awake() {
    if (GameObject* o = scene().FindWithTag("Chara_Sprites"))
        chara_sprite = Ref<Character_Sprites>(o->GetComponent<Character_Sprites>());
}

void StatusWindow::write(const Ref<Text>& t) {
    if (Text* text = t.get()) text->setText(line_);
}

void StatusWindow::OnEnable() {
    GameManager& gm = *GameManager::Instance();
    if (GameObject* w = genkai_window.get()) w->SetActive(false);
    // The player controller must already be set when the window is shown, since it is used here
    // and in each refresh without a check.
    const Chara_Status& hero = gm.player_controller->status;
    if (Image* img = stand.get(); img && chara_sprite)
        img->sprite = chara_sprite->getStandSprite(hero.texutre_id);
    if (Text* n = name.get()) n->setText(hero.name);
    updateStatus();
    // A rarity of 0 lights one star and 4 lights all five; other values leave the stars unchanged.
    if (hero.rare >= 0 && hero.rare <= 4)
        for (int i = 0; i < 5; ++i)
            if (GameObject* s = stars[i].get()) s->SetActive(i <= hero.rare);
    // updateStatus has just run, so the next refresh is due a full second later.
    wait_time = 1;
    if (GenkaitoppaButton* b = genkai_button.get()) b->setID(hero.id, &gameObject(), true);
}

void StatusWindow::Update() {
    wait_time -= Time::deltaTime();
    if (wait_time < 0) {
        updateStatus();
        wait_time = 1;
    }
}

// Reads the hero again on each call, so level, limit-break and bonus changes appear while the
// window stays open.
void StatusWindow::updateStatus() {
    GameManager& gm = *GameManager::Instance();
    const Chara_Status& cs = gm.player_controller->status;
    if (Text* g = genkai.get()) {
        StatusTexts::limitBreak(line_, cs);
        g->setText(line_);
        // The limit-break text is hidden at zero, so "+0" is never seen.
        g->gameObject().SetActive(cs.break_through > 0);
    }
    StatusTexts::level(line_, "Lv ", cs);
    write(lv);
    StatusTexts::maxHp(line_, cs, gm);
    write(mhp);
    StatusTexts::attack(line_, cs, gm);
    write(atk);
    StatusTexts::defence(line_, cs, gm);
    write(def);
    StatusTexts::speed(line_, cs, gm);
    write(spd);
    StatusTexts::activeSkill(line_, gm);
    write(active);
    line_.clear();
    gm.appendPassiveSkill(line_, cs, false);
    write(passive);
}
