#pragma once
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"
#include <memory>

// Holds the mesh that the mesh renderer on the same object draws.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // The mesh, made empty on first use when none is set.
    Mesh& mesh() {
        if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
        return *sharedMesh;
    }
};
