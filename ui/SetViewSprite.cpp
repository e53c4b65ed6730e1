/*
 * Copies the global experience-ball setting to the sprite renderer on enabling, so a later change
 * waits for the next enabling.
 */
#include "ui/SetViewSprite.h"
#include "data/Game_Parameter.h"
#include "platform/render/SpriteRenderer.h"

void SetViewSprite::Awake() {
    sprite = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
}

void SetViewSprite::OnEnable() {
    if (SpriteRenderer* s = sprite.get()) s->setEnabled(Game_Parameter::is_exp_ball);
}
