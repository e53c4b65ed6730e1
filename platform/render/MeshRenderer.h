#pragma once
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

// Draws the mesh of the MeshFilter on the same object with the material's main texture (offset and scale
// applied to the texture coordinates) and tint. 3D shapes are seen straight along z through the
// orthographic camera, so a rotation about x or y shows as the shape's projection.
class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    const Mesh* mesh() const;
};
