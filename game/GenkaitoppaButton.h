#pragma once
#include "platform/core/Component.h"

class Button;

// The limit-break button of the hero's status window and of each soul row: 10 diamonds for one more
// limit break.
class GenkaitoppaButton : public Component {
public:
    static constexpr int kCost = 10;

    Ref<Button> button;
    int chara_id = 0; // a soul row's position in GameManager::sort_soul
    Ref<GameObject> parent;
    bool is_status = false;

    void setID(int id, GameObject* parent_obj, bool flg);
    void onButton();
    void onButtonStatus();
    // Whether a press would do anything now (what the button shows each frame).
    bool available() const;

protected:
    void Start() override;
    void Update() override;
};
