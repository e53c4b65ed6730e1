/*
 * Turns a set of 2D points into a triangle mesh. CreateInfluencePolygon lays the points out as
 * vertices and takes the indices from TriangulatePolygon, which inserts the points one at a time:
 * triangles whose circumcircle holds the new point are removed, and the hole is filled with
 * triangles that meet at that point. The work starts from one big helper triangle, whose corners
 * are dropped at the end.
 */
#include "effects/Triangulator.h"
#include <cmath>
#include <limits>

namespace {
// "Equal" is closer than the smallest positive float: only exactly equal values qualify.
bool same(float a, float b) {
    return std::fabs(a - b) < std::numeric_limits<float>::denorm_min();
}
} // namespace

Mesh Triangulator::CreateInfluencePolygon(const std::vector<Vector2>& points) const {
    Mesh mesh;
    mesh.vertices.reserve(points.size());
    for (const Vector2& p : points)
        mesh.vertices.push_back({p.x, 0, p.y});
    mesh.uv = points;
    // The indices fit mesh.vertices because both follow the order of points; the normals below
    // need vertices and indices in place.
    mesh.triangles = TriangulatePolygon(points);
    mesh.RecalculateNormals();
    return mesh;
}

std::vector<int> Triangulator::TriangulatePolygon(const std::vector<Vector2>& points) const {
    const int n = static_cast<int>(points.size());
    if (n == 0) return {};

    float xmin = points[0].x, xmax = xmin, ymin = points[0].y, ymax = ymin;
    for (int i = 1; i < n; ++i) {
        const Vector2& p = points[i];
        if (p.x < xmin)
            xmin = p.x;
        else if (p.x > xmax)
            xmax = p.x;
        if (p.y < ymin)
            ymin = p.y;
        else if (p.y > ymax)
            ymax = p.y;
    }
    const float dx = xmax - xmin, dy = ymax - ymin;
    const float dmax = dx > dy ? dx : dy;
    const float xmid = (xmax + xmin) * 0.5f, ymid = (ymax + ymin) * 0.5f;

    // The points, then the three corners of a triangle that holds them all.
    std::vector<Vector2> v(points);
    // For (0, 0) and (100, 50) dmax is 100 and the middle (50, 25), so the corners are (-150,
    // -75), (50, 225) and (250, -75). They take the indices n to n + 2.
    v.push_back({xmid - 2 * dmax, ymid - dmax});
    v.push_back({xmid, ymid + 2 * dmax});
    v.push_back({xmid + 2 * dmax, ymid - dmax});

    std::vector<Triangle> triangles{{n, n + 1, n + 2}};
    std::vector<Edge> edges;
    for (int i = 0; i < n; ++i) {
        edges.clear();
        for (size_t t = 0; t < triangles.size();) {
            const Triangle& tri = triangles[t];
            if (TriangulatePolygonSubFunc_InCircle(v[i], v[tri.p1], v[tri.p2], v[tri.p3])) {
                // The edges are copied out before the erase, since tri refers into the vector.
                // After the erase the next triangle sits at t, so t stays put.
                edges.emplace_back(tri.p1, tri.p2);
                edges.emplace_back(tri.p2, tri.p3);
                edges.emplace_back(tri.p3, tri.p1);
                triangles.erase(triangles.begin() + static_cast<std::ptrdiff_t>(t));
            } else {
                ++t;
            }
        }

        // An edge shared by two removed triangles is inside the hole: drop both copies.
        for (int j = static_cast<int>(edges.size()) - 2; j >= 0; --j) {
            for (int k = static_cast<int>(edges.size()) - 1; k >= j + 1; --k) {
                if (edges[j] == edges[k]) {
                    // k goes first: it is the larger index, so j still names its own edge.
                    edges.erase(edges.begin() + k);
                    edges.erase(edges.begin() + j);
                    --k; // the loop's own step makes it k - 2
                }
            }
        }

        // Each edge keeps the direction it had in its removed triangle, so the new triangle is
        // wound the same way round.
        for (const Edge& e : edges)
            triangles.emplace_back(e.p1, e.p2, i);
    }

    // Runs backwards, so an erase does not shift triangles still to be checked.
    for (int t = static_cast<int>(triangles.size()) - 1; t >= 0; --t) {
        const Triangle& tri = triangles[t];
        if (tri.p1 >= n || tri.p2 >= n || tri.p3 >= n) triangles.erase(triangles.begin() + t);
    }

    std::vector<int> out;
    out.reserve(triangles.size() * 3);
    for (const Triangle& tri : triangles) {
        out.push_back(tri.p1);
        out.push_back(tri.p2);
        out.push_back(tri.p3);
    }
    return out;
}

bool Triangulator::TriangulatePolygonSubFunc_InCircle(Vector2 p, Vector2 p1, Vector2 p2, Vector2 p3) const {
    if (same(p1.y, p2.y) && same(p2.y, p3.y)) return false;

    float xc, yc;
    if (same(p1.y, p2.y)) {
        // The centre is where two perpendicular bisectors cross. Points of equal y have a vertical
        // one, which has no finite slope, so xc is simply their middle: (0, 0), (4, 0), (4, 2)
        // give xc = 2, yc = 1 and r2 = 5.
        const float m2 = -(p3.x - p2.x) / (p3.y - p2.y);
        const float mx2 = (p2.x + p3.x) * 0.5f, my2 = (p2.y + p3.y) * 0.5f;
        xc = (p1.x + p2.x) * 0.5f;
        yc = m2 * (xc - mx2) + my2;
    } else if (same(p2.y, p3.y)) {
        const float m1 = -(p2.x - p1.x) / (p2.y - p1.y);
        const float mx1 = (p1.x + p2.x) * 0.5f, my1 = (p1.y + p2.y) * 0.5f;
        xc = (p2.x + p3.x) * 0.5f;
        yc = m1 * (xc - mx1) + my1;
    } else {
        const float m1 = -(p2.x - p1.x) / (p2.y - p1.y);
        const float m2 = -(p3.x - p2.x) / (p3.y - p2.y);
        const float mx1 = (p1.x + p2.x) * 0.5f, my1 = (p1.y + p2.y) * 0.5f;
        const float mx2 = (p2.x + p3.x) * 0.5f, my2 = (p2.y + p3.y) * 0.5f;
        xc = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
        yc = m1 * (xc - mx1) + my1;
    }

    const float rx = p2.x - xc, ry = p2.y - yc;
    const float r2 = rx * rx + ry * ry;
    const float dx = p.x - xc, dy = p.y - yc;
    const float d2 = dx * dx + dy * dy;
    return d2 <= r2;
}
