#pragma once
#include "platform/core/Component.h"

class Text;

// The soul list window's header: how many souls the player has.
class SoulList : public Component {
public:
    Ref<Text> chara_num;

protected:
    void OnEnable() override;
};
