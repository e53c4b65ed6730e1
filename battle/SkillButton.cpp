/*
 * Runs the charge as a countdown in Update(): the slider fills while time is left, then the glow
 * starts and the button unlocks. A press refills the countdown, which sends Update() back to its
 * charging branch.
 */
#include "battle/SkillButton.h"
#include "audio/Audio_Manager.h"
#include "game/GameManager.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

void SkillButton::setInteractable(bool on) {
    if (auto* b = GetComponent<Button>()) b->setInteractable(on);
}

void SkillButton::Start() {
    setInteractable(false);
    wait_time = wait_max_time = 90;
    if (effect) effect->SetActive(false);
    if (cutin) cutin->SetActive(false);
}

void SkillButton::Update() {
    wait_time -= Time::deltaTime(); // charges during pauses too
    if (wait_time > 0) {
        // With 30 of 90 seconds left the slider shows 1 - 30/90, about 0.67.
        if (slider) slider->setFillAmount(1 - wait_time / wait_max_time);
        return;
    }
    // The effect's active flag marks the glow as started; without this test every ready frame
    // would add two more tweens per child.
    if (effect && !effect->activeSelf()) {
        effect->SetActive(true);
        for (auto& t : glow_)
            t.Kill();
        glow_.clear();
        for (int k = 0; k < effect->childCount(); ++k) {
            Transform& c = effect->child(k)->transform();
            // Child 2, for example, turns towards 420 degrees over 24 seconds and pulses over 3.
            glow_.push_back(Tweens::Rotate(c, {0, 0, 30.0f * k + 360}, 8.0f * (k + 1))
                                .SetLoops(-1, LoopType::Restart)
                                .SetEase(Ease::Linear));
            glow_.push_back(Tweens::Scale(c, Vector3{1.2f, 1.2f, 1.2f}, static_cast<float>(k + 1))
                                .SetLoops(-1, LoopType::Yoyo)
                                .SetEase(Ease::Linear));
        }
    }
    setInteractable(true);
    if (slider) slider->setFillAmount(1);
}

void SkillButton::onButton() {
    // Returning before the reset keeps the charge when the press comes during a wait.
    if (GameManager::Instance()->is_game_wait) return;
    Audio_Manager::Instance()->playSE(35);
    wait_time = wait_max_time;
    if (cutin) cutin->SetActive(true);
    if (effect) effect->SetActive(false);
    setInteractable(false);
}
