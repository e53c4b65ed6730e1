#include "battle/DamageText.h"
#include "platform/tween/Tweens.h"

void DamageText::OnEnable() {
    float y = transform().localPosition().y;
    Tweens::LocalMoveY(transform(), y + 50, 1.0f).OnComplete([this] { gameObject().SetActive(false); });
}
