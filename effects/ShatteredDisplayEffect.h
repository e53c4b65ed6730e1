#pragma once
#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include <memory>
#include <string>
#include <vector>

// The reincarnation's glass break: the screen is captured, cut into Delaunay triangles, and the pieces
// fly apart as bodies while the next scene is switched on behind them.
class ShatteredDisplayEffect : public Component {
public:
    // Set up by the scene. Without a camera the main camera is used; without a material, the effect's own.
    Ref<Camera> EffectCamera;
    std::shared_ptr<Material> UsedMaterial = std::make_shared<Material>("ShatteredDisplay");
    int DivisionX = 2;
    int DivisionY = 4;
    std::string PostEffectLayer = "PostEffect";
    Ref<GameObject> NextScene;

    void OnExecute();
    void OnCaptured();

    // Screen pixels: the corners, the cell borders along the edges, and one random point in each cell.
    std::vector<Vector2> CreateShatteredPoints(int divX, int divY);
    // One shard mesh per triangle of the flat mesh (its vertices are (x, 0, y) in screen pixels).
    std::vector<std::shared_ptr<Mesh>> SubdivisionMesh(const Mesh& mesh);
    // A thin prism in world space between depths 10 and 10.1 in front of the effect camera.
    std::shared_ptr<Mesh> GenTriangleMesh(Vector3 p1, Vector3 p2, Vector3 p3, Vector2 uv1, Vector2 uv2,
                                          Vector2 uv3);
    // The shard objects under this one, each turning about its own centre; returns the shard parents.
    std::vector<Ref<GameObject>> CreateShatteredObjects(const std::vector<std::shared_ptr<Mesh>>& meshes);

private:
    Camera& effectCamera();
    void showNextScene();
};
