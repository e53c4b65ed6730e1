/*
 * Draws a character: emissionRarelity picks the rarity, and OnCharaGacha stores the row found for
 * it in gacha_list, which GachaAnimManager reads.
 */
#include "gacha/GachaManager.h"
#include "data/Chara_Master.h"
#include "game/GameManager.h"
#include "platform/core/Random.h"

Game_Parameter::Rarelity GachaManager::emissionRarelity() {
    const float r = Random::Range(0.0f, 1000.0f);
    if (r < 200) return Game_Parameter::star1;
    if (r < 400) return Game_Parameter::star2;
    if (r < 600) return Game_Parameter::star3;
    if (r < 800) return Game_Parameter::star4;
    return Game_Parameter::star5;
}

void GachaManager::OnCharaGacha() {
    const int rare = GameManager::Instance()->is_tutorial ? Game_Parameter::star5 : emissionRarelity();
    // Without a Chara_Master component gacha_list keeps the previous draw.
    if (auto* master = GetComponent<Chara_Master>()) gacha_list = master->getGachaResultChara(rare);
}
