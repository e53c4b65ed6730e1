#pragma once
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include <vector>

// Three vertex indices of one triangle.
struct Triangle {
    int p1 = 0, p2 = 0, p3 = 0;
    Triangle() = default;
    Triangle(int a, int b, int c) : p1(a), p2(b), p3(c) {}
};

// Two vertex indices; the same edge whichever way round it is walked.
struct Edge {
    int p1 = 0, p2 = 0;
    Edge() = default;
    Edge(int a, int b) : p1(a), p2(b) {}
    bool operator==(const Edge& o) const { return (p1 == o.p1 && p2 == o.p2) || (p1 == o.p2 && p2 == o.p1); }
};

// Cuts a point set into Delaunay triangles (Bowyer–Watson insertion inside a super-triangle).
class Triangulator {
public:
    // A flat mesh of the points: vertex (x, 0, y) per point, the points themselves as UVs (pixels).
    Mesh CreateInfluencePolygon(const std::vector<Vector2>& points) const;
    // Vertex indices, three per triangle.
    std::vector<int> TriangulatePolygon(const std::vector<Vector2>& points) const;
    // True when p lies inside or on the circle through p1, p2, p3; never for three points of equal y.
    bool TriangulatePolygonSubFunc_InCircle(Vector2 p, Vector2 p1, Vector2 p2, Vector2 p3) const;
};
