#pragma once
#include "platform/core/Math.h"
#include <string>
#include <vector>

// An axis-aligned box.
struct Bounds {
    Vector3 center{};
    Vector3 size{};
    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    void Encapsulate(Vector3 p);
    bool contains(Vector3 p) const;
    static Bounds fromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
};

// Triangles in the object's local space, with texture coordinates (0..1, origin at the texture's
// lower-left corner) and optional vertex colours.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles; // three vertex indices a triangle
    std::vector<Vector3> normals;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    // The box around the vertices, as last recalculated (RecalculateBounds); the live box is computeBounds().
    const Bounds& bounds() const { return bounds_; }
    Bounds computeBounds() const;
    void RecalculateBounds() { bounds_ = computeBounds(); }
    // Flat normals per vertex from the triangles they belong to.
    void RecalculateNormals();
    void Clear();

private:
    Bounds bounds_{};
};
