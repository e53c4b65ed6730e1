/*
 * Both handlers work on game_object and do nothing when it is unset or gone.
 */
#include "ui/TestButton.h"
#include "effects/ShatteredDisplayEffect.h"

void TestButton::OnButton() {
    if (GameObject* o = game_object.get()) o->SetActive(true);
}

void TestButton::OnGachaButton() {
    if (GameObject* o = game_object.get())
        if (auto* e = o->GetComponent<ShatteredDisplayEffect>()) e->OnExecute();
}
