#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <array>
#include <string>

class Character_Sprites;
class GenkaitoppaButton;
class Image;
class Text;

// The hero's status window: standing picture, name, stars, limit-break count, the value lines and the two
// skill texts, refreshed once a second while it is open, and the hero's limit-break button.
class StatusWindow : public Component {
public:
    Ref<Image> stand;
    Ref<Text> name;
    Ref<Text> genkai; // hidden while the count is 0
    Ref<Text> lv, mhp, atk, def, spd;
    Ref<Text> active;
    Ref<Text> passive;
    std::array<Ref<GameObject>, 5> stars;
    Ref<GenkaitoppaButton> genkai_button;
    Ref<GameObject> genkai_window; // hidden each time the window opens
    Ref<Character_Sprites> chara_sprite;
    float wait_time = 1;

    // Rewrites every value text from the hero's current record.
    void updateStatus();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void write(const Ref<Text>& t);
    std::string line_;
};
