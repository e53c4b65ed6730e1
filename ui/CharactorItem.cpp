/*
 * Fills one row of the soul list from a position in the game state's sort order. UpdateItem looks
 * the soul up, picks the record to show, then builds each text in the shared line_ buffer and
 * hands it to write before the next one overwrites it. ForcedUpdate repeats this for the
 * remembered position, and onToggle sends the switch's value back to the game state and saves it.
 */
#include "ui/CharactorItem.h"
#include "battle/CharaController.h"
#include "battle/SoulController.h"
#include "data/Character_Sprites.h"
#include "game/GameManager.h"
#include "game/GenkaitoppaButton.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "save/SaveManager.h"
#include "ui/StatusTexts.h"

namespace {
// Zero gives 1, a minus sign is not counted, and 120 gives 3. The long long lets the lowest int be
// negated without overflow.
int decimalDigits(int v) {
    int d = 1;
    for (long long x = v < 0 ? -static_cast<long long>(v) : v; x >= 10; x /= 10)
        ++d;
    return d;
}
} // namespace

void CharactorItem::Awake() {
    if (GameObject* o = scene().FindWithTag("Chara_Sprites"))
        chara_sprite = Ref<Character_Sprites>(o->GetComponent<Character_Sprites>());
}

// Each digit moves the name 22 units right: 2 digits give x = -34, 3 digits give -12.
Vector2 CharactorItem::namePosition(int digits) {
    return {22.0f * static_cast<float>(digits) + 22 - 100, 42};
}

void CharactorItem::write(const Ref<Text>& t) {
    if (Text* text = t.get()) text->setText(line_);
}

void CharactorItem::UpdateItem(int count) {
    GameManager& gm = *GameManager::Instance();
    // Stored before the lookup, so a later ForcedUpdate tries this position again even if no soul
    // is found now.
    cnt = count;
    auto it = count >= 0 && count < static_cast<int>(gm.sort_soul.size())
                  ? gm.soul_list.find(gm.sort_soul[count])
                  : gm.soul_list.end();
    if (it == gm.soul_list.end() || !it->second) {
        Log::error("soul row " + std::to_string(count) + " has no soul to show");
        return;
    }
    cs = &it->second->status;
    const CharaController* hero = gm.player_controller.get();
    const bool mine = hero && hero->status.id == cs->id;
    if (mine) {
        hero_copy_ = hero->status; // the hero's live values, not the older roster record
        // cs now points into this row, so the values stay as copied until the next UpdateItem.
        cs = &hero_copy_;
    }
    if (GameObject* mark = now_playing.get()) mark->SetActive(mine);
    if (Text* n = name.get()) n->transform().setAnchoredPosition(namePosition(decimalDigits(cs->level)));

    StatusTexts::level(line_, "LV ", *cs);
    write(lv);
    line_.assign(cs->name);
    write(name);
    StatusTexts::attack(line_, *cs, gm);
    write(atk);
    StatusTexts::defence(line_, *cs, gm);
    write(def);
    StatusTexts::maxHp(line_, *cs, gm);
    write(mhp);
    StatusTexts::speed(line_, *cs, gm);
    write(spd);
    line_.clear();
    gm.appendPassiveSkill(line_, *cs, false);
    write(passive);
    line_.assign("(Next: ");
    gm.appendPassiveSkill(line_, *cs, true);
    line_ += ")";
    write(passive_next);
    if (Text* bt = break_through.get()) {
        StatusTexts::limitBreak(line_, *cs);
        bt->setText(line_);
        bt->gameObject().SetActive(cs->break_through > 0);
    }

    if (Image* img = chara.get(); img && chara_sprite)
        img->sprite = chara_sprite->getDotSprite(cs->texutre_id);
    // The button is given the sort position here, while the status window passes the soul's id;
    // the last argument differs accordingly.
    if (GenkaitoppaButton* b = toppa_button.get()) b->setID(count, &gameObject(), false);
    // Set quietly: the switch shows the record's value, it does not change it.
    if (Toggle* t = tog.get()) t->SetIsOnWithoutNotify(cs->enabled);
    // A rarity of 2 lights stars 0 to 2. Outside 0 to 4 the stars stay as they were.
    if (cs->rare >= 0 && cs->rare <= 4)
        for (int i = 0; i < 5; ++i)
            if (GameObject* s = stars[i].get()) s->SetActive(i <= cs->rare);
}

void CharactorItem::ForcedUpdate() {
    if (cnt >= 0) UpdateItem(cnt);
}

void CharactorItem::onToggle() {
    if (!cs || !tog) return;
    GameManager::Instance()->changeSoulEnable(cs->id, tog->isOn());
    SaveManager::Instance()->saveSouls();
}
