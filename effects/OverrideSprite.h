#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include <memory>
#include <optional>

class SpriteRenderer;

// Makes the sprite renderer on its object draw another texture (a character's small picture) through a
// per-renderer property block, leaving the shared material alone. Reapplied after every frame's updates,
// so it holds whatever sprite the renderer is given. The block is changed through setOverrideTexture.
// In a run that draws nothing it sleeps between changes: nothing there reads or replaces the block.
class OverrideSprite : public Component {
public:
    Ref<SpriteRenderer> sr;
    std::optional<MaterialPropertyBlock> block; // made on the first need
    std::shared_ptr<Texture> texture;           // may be set in the scene
    static inline int idMainTex = -1;           // "_MainTex", looked up once

    std::shared_ptr<Texture> overrideTexture() const { return texture; }
    void setOverrideTexture(std::shared_ptr<Texture> t);
    void catchUp() override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void prepare();
    void apply();
    bool warnedNoRenderer_ = false;
    // The renderer the block was last handed to and its block's edit count just after: while both stay
    // and the block is unchanged, the renderer still holds it and the frame has nothing to do.
    const SpriteRenderer* appliedTo_ = nullptr;
    uint64_t appliedEdits_ = 0;
    bool changed_ = true;
};
