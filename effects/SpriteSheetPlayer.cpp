#include "effects/SpriteSheetPlayer.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

void SpriteSheetPlayer::show(int f) {
    frame_ = f;
    stale_ = false;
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

int SpriteSheetPlayer::frame() const {
    const_cast<SpriteSheetPlayer*>(this)->catchUp();
    return frame_;
}

// frame_ is the shown frame, already wrapped. (The division is left to laps after the first; it costs
// more than the rest of the frame.)
int SpriteSheetPlayer::shownAt(int64_t f) const {
    const int n = static_cast<int>(frames.size());
    return static_cast<int>(f >= 0 && f < n ? f : f % n);
}

void SpriteSheetPlayer::OnEnable() {
    wake(); // what it slept through before it was switched off no longer matters
    until_ = UINT64_MAX;
    time_ = 0;
    show(0);
}

void SpriteSheetPlayer::OnDisable() {
    if (asleep()) {
        // The frames it would have counted end here; they are worked out if anyone asks before it is
        // switched on again (which starts over).
        until_ = scene().passesReached(*this, Scene::Hook::Update);
        return;
    }
    if (stale_) show(frame_);
}

// The time of the update passes it slept through, added a step at a time as Update adds it.
void SpriteSheetPlayer::catchUp() {
    if (asleep()) {
        const uint64_t target = std::min(until_, scene().passesReached(*this, Scene::Hook::Update));
        if (target > synced_ && !frames.empty() && fps > 0) {
            const int64_t before = static_cast<int64_t>(time_ * static_cast<double>(fps));
            scene().forEachStep(Scene::Hook::Update, synced_, target, [this](float dt, float, uint64_t n) {
                for (uint64_t i = 0; i < n; ++i)
                    time_ += static_cast<double>(dt);
            });
            // The count only grows: if it moved, some frame changed the picture, the last to this one
            // (a whole lap back to the same frame included).
            const int64_t f = static_cast<int64_t>(time_ * static_cast<double>(fps));
            if (f != before) frame_ = shownAt(f), stale_ = true;
        }
        synced_ = std::max(synced_, target);
    }
    if (stale_) show(frame_);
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
    const int shown = shownAt(f);
    if (loop && RenderSystem::visibilityOnly() && !gameObject().hearsLeavingView()) {
        // Nobody looks at the picture and a loop hands nothing back: sleep until someone asks.
        if (shown != frame_) frame_ = shown, stale_ = true;
        if (isActiveAndEnabled()) {
            synced_ = scene().passesReached(*this, Scene::Hook::Update);
            sleep(true);
        }
    } else if (shown != frame_ || stale_) {
        show(shown);
    }
}
