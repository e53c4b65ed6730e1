#pragma once
#include "data/Chara_Status.h"
#include "data/Game_Parameter.h"
#include "platform/core/Component.h"

// The character draw of a reincarnation: a rarity by lot (one in five each; always the top rarity in the
// tutorial), then one character of that rarity.
class GachaManager : public Component {
public:
    Chara_Status gacha_list;

    const Chara_Status& Gacha_list() const { return gacha_list; }
    void OnCharaGacha();
    Game_Parameter::Rarelity emissionRarelity();
};
