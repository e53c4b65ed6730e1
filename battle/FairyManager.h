#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"

class Animator;
class Button;
class Text;
class admob;

// The fairy: every couple of minutes she floats across the battle with a gift box. A tap on her drops a
// few diamonds, or, when a rewarded video is ready, sometimes offers many more for watching it.
class FairyManager : public Component {
public:
    Ref<GameObject> rect; // the fairy (first child); carries her button
    Ref<Animator> anim;
    TweenHandle tween_x;
    TweenHandle tween_y;
    Ref<GameObject> box_rect; // her gift box ("box"), where the diamonds come from
    float time = 0;
    float default_time = 120;
    bool is_play = false;
    Template diamond;
    Ref<GameObject> FairyWindow;
    Ref<Text> fw_diamond_num_text;
    Ref<admob> admob_manager;
    int ad_dia_num = 0;

    // The fairy's button.
    void onButton();
    // The ads controller: the video's reward was earned / the video was closed.
    void onReward();
    void endReward();
    // Ends a visit; the next one comes default_time seconds later.
    void resetTime();
    void animationStop();

    // The offer window's controls: watch the video, or close the window (which ends the visit).
    void watchVideo();
    void closeOffer();

    // Figures for the headless report.
    int visits = 0;
    int taps = 0;
    int bonus_diamonds = 0;  // the small bonus
    int reward_diamonds = 0; // paid for watched videos
    // Tapped-on-screen facts for a player who sees her (headless runs).
    bool isTappable() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void playFairy();
    Routine dropItems();
    void _dropNonAdItems();
    void _dropAdItems();
    void dropDiamond(int num);
    Routine _endDrop();
    Ref<Button> button_;
};
