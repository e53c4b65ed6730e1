/*
 * Runs the house ads: a banner strip, an interstitial card and a rewarded video. The two
 * full-screen ads work alike: a show call stores the callbacks, activates the object and starts a
 * coroutine that counts down in unscaled time, and a close call hides the object and reports back.
 * The card cannot be closed before its countdown ends, whereas the video can, at the cost of the
 * reward. The video may also borrow the Audio_Manager's music while it is shown.
 */
#include "services/HouseAdOverlay.h"
#include "audio/Audio_Manager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include <cmath>

// Turns the sprite names of a kind into PNG paths under assets_dir; a video has three pictures,
// the other kinds one.
std::vector<std::string> HouseAdOverlay::creativeFiles(Kind kind) const {
    std::vector<std::string> names;
    switch (kind) {
    case Kind::Banner:
        names = {"ads/banner"};
        break;
    case Kind::Interstitial:
        names = {"ads/interstitial"};
        break;
    case Kind::Video:
        names = {"ads/video_0", "ads/video_1", "ads/video_2"};
        break;
    }
    std::vector<std::string> files;
    for (const std::string& n : names)
        files.push_back(assets_dir + "/sprites/" + n + ".png");
    return files;
}

void HouseAdOverlay::showBanner(float height) {
    if (!banner) return;
    auto& r = banner->transform().rect();
    // Only the height follows the argument; the width set by the scene stays.
    r.sizeDelta = {r.sizeDelta.x, height};
    banner->SetActive(true);
}

void HouseAdOverlay::hideBanner() {
    if (banner) banner->SetActive(false);
}

bool HouseAdOverlay::isShowingFullScreen() const {
    return (card && card->activeSelf()) || (video && video->activeSelf());
}

// Gives the close button of a finished ad, or null while one is still counting. For a video this
// is stricter than closeVideo, which also accepts an early close.
Button* HouseAdOverlay::closeControlNow() const {
    if (card && card->activeSelf() && card_ready_) return card_close.get();
    if (video && video->activeSelf() && video_done_) return video_close.get();
    return nullptr;
}

void HouseAdOverlay::showInterstitial(float closeDelay, std::function<void()> closed) {
    // Without a card object the call ends here and the closed callback is not kept.
    if (!card) return;
    card_closed_ = std::move(closed);
    card_ready_ = false;
    card->SetActive(true);
    // Hidden before the countdown starts, since the coroutine is what shows it again.
    if (card_close) card_close->gameObject().SetActive(false);
    // A countdown left from an earlier card would otherwise set card_ready_ too soon for this one.
    if (card_routine_) StopCoroutine(card_routine_);
    card_routine_ = StartCoroutine(cardCountdown(closeDelay));
}

Routine HouseAdOverlay::cardCountdown(float closeDelay) {
    // A fixed end time keeps the delay independent of the frame rate, and unscaled time lets it
    // run while game time is paused.
    const double end = Time::unscaledTimeAsDouble() + closeDelay;
    for (;;) {
        const double left = end - Time::unscaledTimeAsDouble();
        // The small tolerance keeps a rounding remainder from being shown as one more second.
        if (left <= 1e-6) break;
        // Rounded up, so 2.3 seconds left reads 3 and the text does not reach 0 while waiting.
        if (card_countdown) card_countdown->setText(std::to_string(static_cast<int>(std::ceil(left))));
        co_await NextFrame{};
    }
    if (card_countdown) card_countdown->setText("");
    card_ready_ = true;
    if (card_close) card_close->gameObject().SetActive(true);
}

void HouseAdOverlay::closeCard() {
    if (!card || !card->activeSelf() || !card_ready_) return;
    card->SetActive(false);
    card_ready_ = false;
    // The callback is moved to a local and the card's state is reset first, so the callback may
    // open another card without replacing the function being run.
    if (auto f = std::move(card_closed_)) f();
}

void HouseAdOverlay::showVideo(float seconds, std::function<void()> rewarded, std::function<void()> closed) {
    if (!video) return;
    video_rewarded_ = std::move(rewarded);
    video_closed_ = std::move(closed);
    // Must be cleared for each showing, or closeControlNow would offer the close button from the
    // start.
    video_done_ = false;
    video->SetActive(true);
    if (video_close_label) video_close_label->setText("×");
    startVideoMusic();
    if (video_routine_) StopCoroutine(video_routine_);
    video_routine_ = StartCoroutine(videoPlay(seconds));
}

// Plays the pictures against the clock and, when the time is up, grants the reward while the video
// is still open; closing is a separate step.
Routine HouseAdOverlay::videoPlay(float seconds) {
    const double start = Time::unscaledTimeAsDouble();
    for (;;) {
        const double t = Time::unscaledTimeAsDouble() - start;
        const double left = seconds - t;
        // Also ends a video of zero length before the division by seconds below.
        if (left <= 1e-6) break;
        if (video_picture && !video_scenes.empty()) {
            // The scenes share the length of the video.
            const size_t n = video_scenes.size();
            // With 3 scenes in 15 seconds, t = 6 gives 6 / 15 * 3 = 1.2, so scene 1. The min keeps
            // rounding near the end from indexing past the last scene.
            const size_t i = std::min(n - 1, static_cast<size_t>(t / seconds * static_cast<double>(n)));
            if (video_picture->sprite != video_scenes[i]) video_picture->sprite = video_scenes[i];
        }
        if (video_countdown)
            video_countdown->setText("あと " + std::to_string(static_cast<int>(std::ceil(left))) + " 秒");
        co_await NextFrame{};
    }
    video_done_ = true;
    if (video_countdown) video_countdown->setText("報酬を獲得しました！");
    if (video_close_label) video_close_label->setText("閉じる");
    if (video_rewarded_) video_rewarded_();
}

void HouseAdOverlay::closeVideo() {
    if (!video || !video->activeSelf()) return;
    // Closed early: the countdown stops and there is no reward.
    if (video_routine_) StopCoroutine(video_routine_);
    // Forgets the stopped routine, so the next showVideo has no old one to stop.
    video_routine_ = {};
    video->SetActive(false);
    endVideoMusic();
    video_rewarded_ = nullptr;
    // Runs last, with the video hidden and its music ended, so the callback may start another ad.
    if (auto f = std::move(video_closed_)) f();
}

// Looks for video_track among the manager's loaded clips and loops it on the music source. If the
// name is not there, the current music plays on and music_taken_ stays false, so endVideoMusic has
// nothing to undo.
void HouseAdOverlay::startVideoMusic() {
    Audio_Manager* am = Audio_Manager::Instance();
    if (!am || !am->BGM || video_track.empty()) return;
    for (const auto& clip : am->bgms) {
        if (clip && clip->name() == video_track) {
            am->BGM->Stop();
            am->BGM->clip = clip;
            am->BGM->loop = true;
            am->BGM->Play();
            am->is_pause = true; // the rotation waits until the video is put away
            music_taken_ = true;
            return;
        }
    }
}

void HouseAdOverlay::endVideoMusic() {
    // Covers videos that never took the music, and makes a second call harmless.
    if (!music_taken_) return;
    music_taken_ = false;
    Audio_Manager* am = Audio_Manager::Instance();
    // Only if nothing else (the gacha's track) has taken the music meanwhile.
    if (am && am->BGM && am->BGM->loop && am->BGM->clip && am->BGM->clip->name() == video_track)
        am->playBGM();
}
