#include "effects/OverrideSprite.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"

void OverrideSprite::prepare() {
    if (idMainTex < 0) idMainTex = PropertyToID("_MainTex");
    block.emplace();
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
}

void OverrideSprite::LateUpdate() {
    if (!sr) sr = GetComponent<SpriteRenderer>();
    if (!sr) {
        if (!warnedNoRenderer_)
            Log::error("OverrideSprite on " + name() + " has no SpriteRenderer to draw with");
        warnedNoRenderer_ = true;
        return;
    }
    sr->SetPropertyBlock(*block);
}
