#pragma once
#include "data/Chara_Status.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <array>
#include <string>

class Character_Sprites;
class GenkaitoppaButton;
class Image;
class Text;
class Toggle;

// One row of the soul list: a soul's dot picture, stars, level, name, values, passive skill now and after
// the next limit break, limit-break count and button, and the switch that shows or hides its figure.
class CharactorItem : public Component {
public:
    Ref<Text> lv, name, atk, def, mhp, spd;
    Ref<Text> active; // the row never writes it
    Ref<Text> passive, passive_next;
    Ref<Text> break_through;
    Ref<Image> chara;
    std::array<Ref<GameObject>, 5> stars;
    Ref<GameObject> now_playing;
    Ref<GenkaitoppaButton> toppa_button;
    Ref<Toggle> tog;
    Ref<Character_Sprites> chara_sprite;
    // What the row shows: a roster record, or the row's copy of the hero's record (not owned).
    const Chara_Status* cs = nullptr;
    int cnt = -1;

    // Fills the row for position `count` of the sort order.
    void UpdateItem(int count);
    // Refills it for the position it shows (nothing for a row never filled).
    void ForcedUpdate();
    // The enable switch changed.
    void onToggle();

    // Where the name stands for a level of `digits` digits: just right of the level text.
    static Vector2 namePosition(int digits);

protected:
    void Awake() override;

private:
    void write(const Ref<Text>& t);
    Chara_Status hero_copy_;
    std::string line_; // reused for every text of the row
};
