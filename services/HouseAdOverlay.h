#pragma once
#include "platform/ads/HouseAdViews.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Button;
class Image;
class Text;
struct Sprite;

// Shows the house ads over everything: the banner strip at the bottom, the full-screen card with its
// close control after a few seconds, and the "video" — scenes of the game's art with its music and a
// countdown — that pays its reward when it has played to the end. Runs in real time.
class HouseAdOverlay : public Component, public HouseAdViews {
public:
    Ref<GameObject> banner;
    Ref<GameObject> card;
    Ref<Button> card_close;
    Ref<Text> card_countdown;
    Ref<GameObject> video;
    Ref<Image> video_picture;
    std::vector<std::shared_ptr<Sprite>> video_scenes;
    Ref<Text> video_countdown;
    Ref<Button> video_close;
    Ref<Text> video_close_label;
    // Where the creatives' files are (the content pack), and the track the video plays.
    std::string assets_dir;
    std::string video_track; // a music title in the rotation ("Festival of Wings")

    std::vector<std::string> creativeFiles(Kind kind) const override;
    void showBanner(float height) override;
    void hideBanner() override;
    void showInterstitial(float closeDelay, std::function<void()> closed) override;
    void showVideo(float seconds, std::function<void()> rewarded, std::function<void()> closed) override;
    bool isShowingFullScreen() const override;

    // The control a player would press now to put a full-screen ad away: the card's close once it shows,
    // the video's once it has played to the end. Null when there is none.
    Button* closeControlNow() const;
    // Pressed by the close controls.
    void closeCard();
    void closeVideo();

private:
    Routine cardCountdown(float closeDelay);
    Routine videoPlay(float seconds);
    void startVideoMusic();
    void endVideoMusic();
    std::function<void()> card_closed_;
    std::function<void()> video_rewarded_, video_closed_;
    bool video_done_ = false;
    bool card_ready_ = false;
    RoutineHandle card_routine_, video_routine_;
    bool music_taken_ = false;
};
