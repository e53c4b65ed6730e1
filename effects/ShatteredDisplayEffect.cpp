/*
 * Captures the screen, cuts the picture into random triangles and throws each off as a thin prism
 * with a physics body. OnExecute starts the capture; its callback OnCaptured takes the texture,
 * then goes through points, triangulation, prism meshes and objects, shows the next scene and
 * pushes the shards. An inactive object, an absent picture or the lack of a camera is logged and
 * leads straight to the next scene.
 */
#include "effects/ShatteredDisplayEffect.h"
#include "battle/InvisibleDestory.h"
#include "effects/ScreenshotCaptor.h"
#include "effects/Triangulator.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include <algorithm>
#include <string>

namespace {
// The prism of one shard: front, back, then the three sides as two triangles each.
constexpr int kPrism[24] = {0, 1, 2, 5, 4, 3, 0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 3, 2, 3, 0};
// Distances from the camera for the two faces, which make a shard 0.1 units thick along the view.
constexpr float kFrontDepth = 10.0f;
constexpr float kBackDepth = 10.1f;
} // namespace

void ShatteredDisplayEffect::OnExecute() {
    if (!gameObject().activeInHierarchy()) {
        // A routine cannot run here; the reincarnation must still go on.
        Log::error("ShatteredDisplayEffect '" + name() +
                   "' is inactive and cannot capture the screen; showing the next scene without shards");
        showNextScene();
        return;
    }
    StartCoroutine(ScreenshotCaptor::Capture([this] { OnCaptured(); }));
}

void ShatteredDisplayEffect::OnCaptured() {
    // Taking the picture empties the shared holder, so a second call without a new capture would
    // end in the error branch below.
    std::shared_ptr<Texture> picture = ScreenshotCaptor::getTexture();
    if (!picture || picture->width() <= 0 || picture->height() <= 0) {
        Log::error("ShatteredDisplayEffect '" + name() +
                   "': the screen picture was not there when the capture finished; showing the next scene "
                   "without shards");
        showNextScene();
        return;
    }
    // Tested before any mesh is built, because effectCamera would throw halfway through and the
    // next scene would never be shown.
    if (!EffectCamera && !Camera::main()) {
        Log::error(
            "ShatteredDisplayEffect '" + name() +
            "' has no effect camera and there is no main camera; showing the next scene without shards");
        showNextScene();
        return;
    }
    if (!UsedMaterial) UsedMaterial = std::make_shared<Material>("ShatteredDisplay");
    // All pieces share this one material, so setting the picture here reaches every shard.
    UsedMaterial->setMainTexture(picture);

    std::vector<Vector2> points = CreateShatteredPoints(DivisionX, DivisionY);
    Mesh mesh = Triangulator().CreateInfluencePolygon(points);
    std::vector<Ref<GameObject>> shards = CreateShatteredObjects(SubdivisionMesh(mesh));

    showNextScene();

    for (const Ref<GameObject>& shard : shards) {
        if (!shard) continue;
        Vector3 at = shard->transform().localPosition();
        Vector3 force;
        force.z = Random::Range(-500.0f, -300.0f);
        // The position is relative to this object, the parent of the shards, so the push leads
        // away from its origin: a shard at (-2, 1) gets an x force between -200 and -100 and a y
        // force between 100 and 200.
        force.x = at.x < 0 ? Random::Range(-200.0f, -100.0f) : Random::Range(100.0f, 200.0f);
        force.y = at.y < 0 ? Random::Range(-200.0f, -100.0f) : Random::Range(100.0f, 200.0f);
        auto* body = shard->GetComponent<Rigidbody>();
        if (!body) continue;
        body->AddForce(force, ForceMode::Force);
        Vector3 spin;
        spin.x = Random::Range(-5.0f, 5.0f);
        spin.y = Random::Range(-5.0f, 5.0f);
        spin.z = Random::Range(-5.0f, 5.0f);
        body->angularVelocity = spin;
    }
}

// Returns the screen corners, matching points on opposite edges at the inner grid lines, and one
// random point per cell. A 4 x 3 grid gives 4 + 4 + 6 + 12 = 26 points.
std::vector<Vector2> ShatteredDisplayEffect::CreateShatteredPoints(int divX, int divY) {
    if (divX < 1 || divY < 1) {
        Log::warning("ShatteredDisplayEffect '" + name() + "': a grid of " + std::to_string(divX) + " x " +
                     std::to_string(divY) + " cells is not possible; using at least one cell each way");
        divX = std::max(divX, 1);
        divY = std::max(divY, 1);
    }
    const int w = Screen::width(), h = Screen::height();
    // Whole-number division can leave a remainder: a width of 1000 in 3 columns gives cells of 333
    // ending at 999. The corner points use the full size, so the outline still reaches the screen
    // edge.
    const int sx = w / divX, sy = h / divY;
    const float W = float(w), H = float(h);

    std::vector<Vector2> points;
    points.reserve(size_t(4 + 2 * (divY - 1) + 2 * (divX - 1) + divX * divY));
    points.push_back({0, 0});
    points.push_back({W, 0});
    points.push_back({0, H});
    points.push_back({W, H});
    for (int i = 1; i < divY; ++i) {
        points.push_back({0, float(sy * i)});
        points.push_back({W, float(sy * i)});
    }
    for (int j = 1; j < divX; ++j) {
        points.push_back({float(sx * j), 0});
        points.push_back({float(sx * j), H});
    }
    for (int r = 0; r < divY; ++r) {
        for (int c = 0; c < divX; ++c) {
            // The random offset stays within one cell, which spreads the points over the screen.
            // With cells of 480 x 360, column 2 of row 1 gets x from 960 to 1440 and y from 360 to
            // 720.
            float a = Random::Range(0.0f, float(sx));
            float b = Random::Range(0.0f, float(sy));
            points.push_back({float(sx * c) + a, float(sy * r) + b});
        }
    }
    return points;
}

std::vector<std::shared_ptr<Mesh>> ShatteredDisplayEffect::SubdivisionMesh(const Mesh& mesh) {
    std::vector<std::shared_ptr<Mesh>> out;
    if (mesh.triangles.size() < 3) return out;
    const int n = mesh.vertexCount();
    // Texture coordinates are used when there is one per vertex; otherwise they are all zero,
    // which keeps the lookups below inside the list.
    const bool hasUv = mesh.uv.size() == mesh.vertices.size();
    // One or two leftover indices at the end do not form a triangle and are ignored.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            Log::warning("ShatteredDisplayEffect '" + name() + "': triangle " + std::to_string(t / 3) +
                         " names a vertex the mesh lacks; skipped");
            continue;
        }
        Vector2 ua = hasUv ? mesh.uv[a] : Vector2{}, ub = hasUv ? mesh.uv[b] : Vector2{},
                uc = hasUv ? mesh.uv[c] : Vector2{};
        out.push_back(GenTriangleMesh(mesh.vertices[a], mesh.vertices[b], mesh.vertices[c], ua, ub, uc));
    }
    return out;
}

std::shared_ptr<Mesh> ShatteredDisplayEffect::GenTriangleMesh(Vector3 p1, Vector3 p2, Vector3 p3, Vector2 uv1,
                                                              Vector2 uv2, Vector2 uv3) {
    Camera& cam = effectCamera();
    const Vector3 p[3] = {p1, p2, p3};
    const Vector2 uv[3] = {uv1, uv2, uv3};
    const float W = float(Screen::width()), H = float(Screen::height());

    Vector3 corner[6];
    Vector2 cornerUv[6];
    for (int i = 0; i < 3; ++i) {
        // The flat mesh keeps screen y in z.
        corner[i] = cam.ScreenToWorldPoint({p[i].x, p[i].z, kFrontDepth});
        // Corner i + 3 is the same screen point as corner i, only further from the camera; kPrism
        // relies on this pairing to join the sides.
        corner[i + 3] = cam.ScreenToWorldPoint({p[i].x, p[i].z, kBackDepth});
        // Pixel coordinates become fractions of the screen, so 960 on a width of 1920 gives 0.5.
        // Front and back share them and show the same part of the picture.
        cornerUv[i] = cornerUv[i + 3] = {uv[i].x / W, uv[i].y / H};
    }

    // Corners are not shared, so every face of the prism stays flat.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.reserve(24);
    mesh->uv.reserve(24);
    mesh->triangles.reserve(24);
    for (int i = 0; i < 24; ++i) {
        mesh->vertices.push_back(corner[kPrism[i]]);
        mesh->uv.push_back(cornerUv[kPrism[i]]);
        // Each table entry has become a vertex of its own, so the indices simply count up: 8
        // triangles of 3 corners make 24.
        mesh->triangles.push_back(i);
    }
    mesh->RecalculateNormals();
    // CreateShatteredObjects places the shard at the centre of these bounds, so they must be
    // current before the mesh is handed over.
    mesh->RecalculateBounds();
    return mesh;
}

std::vector<Ref<GameObject>>
ShatteredDisplayEffect::CreateShatteredObjects(const std::vector<std::shared_ptr<Mesh>>& meshes) {
    std::vector<Ref<GameObject>> out;
    const int layer = LayerMask::NameToLayer(PostEffectLayer);
    if (layer < 0 && !meshes.empty())
        Log::warning("ShatteredDisplayEffect '" + name() + "': there is no layer named \"" + PostEffectLayer +
                     "\"; the shards stay on the default layer");
    Scene& s = scene();
    for (size_t k = 0; k < meshes.size(); ++k) {
        const std::shared_ptr<Mesh>& mesh = meshes[k];
        if (!mesh) continue;
        const std::string id = std::to_string(k);
        GameObject& shard = s.CreateObject(id);
        GameObject& piece = s.CreateObject(id);
        // The piece keeps its world place under a parent at the shard's centre, so it turns about that.
        shard.transform().setPosition(mesh->bounds().center);
        piece.SetParent(&shard, true);

        mesh->name = gameObject().name;
        piece.AddComponent<MeshFilter>().sharedMesh = mesh;
        piece.AddComponent<MeshRenderer>().sharedMaterial = UsedMaterial;

        // The body sits on the outer object and carries the drawn piece with it. With gravity off,
        // the motion comes from the force and spin set in OnCaptured.
        shard.AddComponent<Rigidbody>().useGravity = false;
        shard.AddComponent<InvisibleDestory>();
        if (layer >= 0) shard.layer = piece.layer = layer;

        out.emplace_back(shard);
        // Keeps the world place while making the shard a child of this object, which gives
        // OnCaptured the local position it picks the push direction from.
        shard.SetParent(&gameObject(), true);
    }
    return out;
}

// The assigned camera takes precedence over the main one, and having neither throws.
Camera& ShatteredDisplayEffect::effectCamera() {
    if (EffectCamera) return *EffectCamera;
    if (Camera* main = Camera::main()) return *main;
    throw MissingReference("ShatteredDisplayEffect '" + name() +
                           "' has no effect camera and there is no main camera");
}

// A missing next scene is just a warning, so OnCaptured still goes on to push the shards.
void ShatteredDisplayEffect::showNextScene() {
    if (NextScene)
        NextScene->SetActive(true);
    else
        Log::warning("ShatteredDisplayEffect '" + name() + "' has no next scene to show");
}
