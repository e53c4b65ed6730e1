#include "effects/OverrideSprite.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

void OverrideSprite::prepare() {
    if (idMainTex < 0) idMainTex = PropertyToID("_MainTex");
    block.emplace();
    changed_ = true;
    sr = GetComponent<SpriteRenderer>();
    if (sr) sr->GetPropertyBlock(*block);
}

void OverrideSprite::Awake() {
    if (!block) prepare();
    setOverrideTexture(texture);
}

void OverrideSprite::setOverrideTexture(std::shared_ptr<Texture> t) {
    texture = std::move(t);
    if (!block) prepare();
    block->SetTexture(idMainTex, texture);
    changed_ = true;
    wake(); // applied at its next after-update, as when awake
}

void OverrideSprite::LateUpdate() {
    apply();
    // In a run that draws nothing, and with nobody else changing the renderer's block there, the frames
    // have nothing to re-apply: asleep until a new texture comes or drawing starts (catchUp applies it).
    if (RenderSystem::visibilityOnly() && isActiveAndEnabled()) {
        sleep(true);
    }
}

void OverrideSprite::catchUp() {
    if (asleep()) apply();
}

void OverrideSprite::apply() {
    if (!sr) sr = GetComponent<SpriteRenderer>();
    if (!sr) {
        if (!warnedNoRenderer_)
            Log::error("OverrideSprite on " + name() + " has no SpriteRenderer to draw with");
        warnedNoRenderer_ = true;
        return;
    }
    SpriteRenderer* r = sr.get();
    if (!changed_ && r == appliedTo_ && r->propertyBlockEdits() == appliedEdits_) return;
    r->SetPropertyBlock(*block);
    appliedTo_ = r;
    appliedEdits_ = r->propertyBlockEdits();
    changed_ = false;
}
