#pragma once
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include <memory>
#include <string>

class Camera;

// Base of everything drawn in the world (sprites, meshes, particles). World drawing is ordered by sorting
// layer, then order in layer, then distance (farther first), then creation order.
class Renderer : public Component {
public:
    int sortingOrder = 0;
    void setSortingLayerName(std::string name);
    const std::string& sortingLayerName() const { return sortingLayerName_; }

    // The shared material (a scene asset); may be null for sprites, which draw their sprite's texture.
    std::shared_ptr<Material> sharedMaterial;
    // The renderer's own copy of the material, made from the shared one on first use.
    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // The material drawn with: the own copy when made, else the shared one (or null).
    const Material* drawMaterial() const { return ownMaterial_ ? ownMaterial_.get() : sharedMaterial.get(); }

    // Overrides hand their block over every frame; one that did not change is not copied again.
    void SetPropertyBlock(const MaterialPropertyBlock& b) {
        if (block_.sameAs(b)) return;
        block_ = b;
        ++blockEdits_;
    }
    // Goes up whenever the block changes: an override that set it last and sees the same count knows it
    // still holds.
    uint64_t propertyBlockEdits() const { return blockEdits_; }
    void GetPropertyBlock(MaterialPropertyBlock& b) const { b = block_; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    // World-space box of what it draws.
    virtual Bounds bounds() const = 0;
    // Seen by a camera in the last drawn frame (kept headless too, so objects leaving the view notice).
    bool isVisible() const { return visible_; }

    // Draw order key; the render system reads it.
    int sortingLayerRank() const;

protected:
    // Derived renderers that add their own creation step call this first.
    void Awake() override;

private:
    friend class RenderSystem;
    std::string sortingLayerName_ = "Default";
    std::shared_ptr<Material> ownMaterial_;
    MaterialPropertyBlock block_;
    uint64_t blockEdits_ = 0;
    bool visible_ = false;
    int candidateFrame_ = -10; // the last prepared frame in which it was active and enabled
};
