/*
 * Boxes the sibling MeshFilter's vertices in world space, or gives a zero-size box at the object's
 * position when there are none.
 */
#include "platform/render/MeshRenderer.h"
#include "platform/core/Transform.h"

const Mesh* MeshRenderer::mesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f && f->sharedMesh ? f->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m || m->vertices.empty()) return {transform().position(), {}};
    const Transform& t = transform();
    // Starts from a real vertex so the world origin is not drawn in.
    Bounds b{t.TransformPoint(m->vertices[0]), {}};
    for (auto& v : m->vertices)
        b.Encapsulate(t.TransformPoint(v));
    return b;
}
