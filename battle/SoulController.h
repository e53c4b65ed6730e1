#pragma once
#include "battle/CharaParent.h"

// A soul: a character of an earlier life that fights beside the hero on its own timer.
class SoulController : public CharaParent {
public:
    virtual void setNewChara(const Chara_Status& cs) { status = cs.Clone(); }
};
