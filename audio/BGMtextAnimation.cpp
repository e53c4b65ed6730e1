/*
 * Runs the title's entrance, pause and exit as one tween sequence, restarted whenever the object
 * is enabled. Completion deactivates the object.
 */
#include "audio/BGMtextAnimation.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

void BGMtextAnimation::Awake() {
    rect = &transform();
    text = GetComponent<Text>();
    // Read once, before OnEnable first shifts the rectangle; reading it later would make the
    // offset home.
    pos = rect->anchoredPosition();
}

void BGMtextAnimation::OnEnable() {
    // The moves work on the anchored x, so the title comes home wherever it is anchored.
    rect->setAnchoredPosition({pos.x - 150, pos.y});
    text->setColor({1, 1, 1, 0.1f});
    rect->setLocalScale({1.2f, 1, 1});

    Sequence s;
    s.Append(Tweens::AnchorPosX(*rect, pos.x, 0.8f).SetEase(Ease::OutCubic))
        .Join(Tweens::Color(*text, Color{1, 1, 1, 1}, 0.8f).SetEase(Ease::OutCubic))
        .Join(Tweens::Scale(*rect, Vector3{1, 1, 1}, 0.8f).SetEase(Ease::OutCubic))
        .AppendInterval(3)
        .Append(Tweens::AnchorPosX(*rect, pos.x + 150, 2).SetEase(Ease::OutQuint))
        .Join(Tweens::Fade(*text, 0, 2).SetEase(Ease::OutQuint))
        .Join(Tweens::Scale(*rect, Vector3{1.2f, 1, 1}, 2).SetEase(Ease::OutQuint));
    // Kept in a member so OnDisable can stop it.
    seq = s;
    seq.OnComplete([this] { gameObject().SetActive(false); });
}

// Audio_Manager hides and reshows a visible title for a new track; killing the old sequence keeps
// two from moving it at once.
void BGMtextAnimation::OnDisable() {
    seq.Kill();
}
