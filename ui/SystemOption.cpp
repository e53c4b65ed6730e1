/*
 * Binds a toggle to one static option flag: flag() picks a pointer into Game_Parameter, OnEnable
 * reads through it to set the toggle, and OnToggle writes through it and saves.
 */
#include "ui/SystemOption.h"
#include "data/Game_Parameter.h"
#include "game/GameManager.h"
#include "platform/ui/Toggle.h"
#include "save/SaveManager.h"

void SystemOption::Awake() {
    if (!tog) tog = Ref<Toggle>(GetComponent<Toggle>());
}

bool* SystemOption::flag() const {
    if (shouene) return &Game_Parameter::is_shouene;
    if (exp_ball) return &Game_Parameter::is_exp_ball;
    if (exp_text) return &Game_Parameter::is_exp_text;
    if (damage_text) return &Game_Parameter::is_damage_text;
    if (effect) return &Game_Parameter::is_effect;
    return nullptr;
}

void SystemOption::OnEnable() {
    // Quietly: showing the flag is not changing it, and nothing is saved for it.
    if (bool* f = flag(); f && tog) tog->SetIsOnWithoutNotify(*f);
}

void SystemOption::OnToggle() {
    if (!tog) return;
    if (bool* f = flag()) {
        *f = tog->isOn();
        if (shouene) GameManager::Instance()->setFPS();
    }
    // Reached with no field set too; only a missing toggle skips the save.
    SaveManager::Instance()->saveOption();
}
