#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include <functional>
#include <memory>
#include <vector>

class Button;
class CameraShake;
class CanvasGroup;
class Character_Sprites;
class GachaManager;
class SpriteRenderer;
class Text;

// The gacha window: the show of a reincarnation's draw. Activating the window changes the hero's life
// at once and plays a white flash, the promotion beats, the capsule and the result screen; a tap skips
// to the result, and the result's button closes the window, pays the bonus and resumes the battle.
class GachaAnimManager : public Component {
public:
    // Until the ads controller exists the scene may hand in its interstitial here.
    struct AdsHook {
        std::function<void()> interstitialShow;
    };

    Ref<GameObject> GachaScene;
    Ref<GameObject> Charas;
    Template chara_template;
    Ref<SpriteRenderer> White;
    Ref<GachaManager> gacha_manager;
    std::vector<Template> GachaEffectTemplates;        // by promotion count 0, 1, 2
    std::vector<std::shared_ptr<Sprite>> rare_sprites; // the capsule by rarity 0..4
    Ref<Character_Sprites> character_sprite;
    std::vector<Ref<GameObject>> Stars;
    Ref<GameObject> Result;
    Ref<GameObject> ResCharas;
    Ref<Button> next_button;
    Ref<CameraShake> main_camera;
    Ref<GameObject> GachaEffect;
    Ref<GameObject> NextScene;
    RoutineHandle gacha_coro;
    bool is_result = false;
    Ref<CanvasGroup> main_canvas;
    Ref<CanvasGroup> popup_canvas;
    Ref<GameObject> result_chara_sprite;
    Ref<GameObject> name_object;
    Ref<Text> name_text;
    Ref<GameObject> auto_text;
    Ref<GameObject> soul_list_window;
    Ref<GameObject> status_window;
    Ref<GameObject> new_object;
    AdsHook admob_manager;
    TweenHandle sequence;

    void closeGachaWindow();
    // The effect's scale for the screen's shape.
    Vector3 scalePromotion();
    // How many promotion beats the current draw gets: 2 or 1 for star5, 1 for star4, else 0.
    int getPromotion();

    bool isClosing() const { return is_closing_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    Routine _gachaShow();
    Routine _gachaResult();
    static void playSE(int num);
    void setInteractable(bool on);
    std::shared_ptr<Sprite> standSprite(int texutre_id) const;

    bool is_closing_ = false;
};
