/*
 * Ties the world renderer base to the render system, the sorting layer table and its lazily made
 * material copy.
 */
#include "platform/render/Renderer.h"
#include "platform/core/Layers.h"
#include "platform/render/RenderSystem.h"

void Renderer::Awake() {
    RenderSystem::ensureInstalled();
}

void Renderer::setSortingLayerName(std::string name) {
    sortingLayerName_ = std::move(name);
}

int Renderer::sortingLayerRank() const {
    return SortingLayer::rank(sortingLayerName_);
}

Material& Renderer::material() {
    // Once made, the copy stays, even if sharedMaterial is replaced later.
    if (!ownMaterial_) ownMaterial_ = sharedMaterial ? sharedMaterial->clone() : std::make_shared<Material>();
    return *ownMaterial_;
}
