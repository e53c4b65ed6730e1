#include "effects/SpriteSheetPlayer.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

void SpriteSheetPlayer::show(int f) {
    frame_ = f;
    if (frames.empty()) return;
    auto& s = frames[static_cast<size_t>(f) % frames.size()];
    // The picture components are looked up again only after the scene's components changed.
    const uint64_t epoch = scene().componentEpoch();
    if (epoch != lookedUp_) {
        lookedUp_ = epoch;
        renderer_ = GetComponent<SpriteRenderer>();
        image_ = renderer_ ? nullptr : GetComponent<Image>();
    }
    if (renderer_) {
        if (renderer_->sprite != s) renderer_->sprite = s;
    } else if (image_) {
        if (image_->sprite != s) image_->sprite = s;
    }
}

void SpriteSheetPlayer::OnEnable() {
    time_ = 0;
    show(0);
}

void SpriteSheetPlayer::Update() {
    if (frames.empty() || fps <= 0) return;
    time_ += static_cast<double>(Time::deltaTime());
    const int n = static_cast<int>(frames.size());
    const int64_t f = static_cast<int64_t>(time_ * static_cast<double>(fps));
    if (f >= n && !loop) {
        if (deactivateAtEnd) (handBack ? *handBack : gameObject()).SetActive(false);
        return;
    }
    // frame_ is the shown frame, already wrapped: a looping sheet changes picture only when it moves on.
    // (The division is left to laps after the first; it costs more than the rest of the frame.)
    const int shown = static_cast<int>(f >= 0 && f < n ? f : f % n);
    if (shown != frame_) show(shown);
}
