/*
 * Paints shapes into a grid of cells that hold a material, a shade and a part number, and turns
 * the grid into colours only in render(). A filled shape gives scan() its bounding box in design
 * units; scan() calls back with candidate pixels, and the callback tests coverage, picks a
 * brightness, quantises it and stores the cell through put(). Transform, clip and current part are
 * shared state that affects later calls, not cells already painted. The grid has a single layer,
 * so new paint replaces old, and the stored part number is what lets render() tell front from
 * back.
 */
#include "content/PaintBuffer.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Light from the upper left, towards the viewer (normalised).
constexpr float kLx = -0.50f, kLy = -0.68f, kLz = 0.535f;

// Maps brightness to shades 1 to 4, then shifts by bias within that range. Shade 0 cannot come
// from here; it is left to callers that pass a shade themselves. Flat surfaces use 0.2, which
// gives 2, or 3 with a bias of 1.
int quantise(float lum, int bias) {
    int s = lum >= 0.93f ? 4 : lum >= 0.56f ? 3 : lum >= -0.12f ? 2 : 1;
    return std::clamp(s + bias, 1, 4);
}

// Dot product of the surface normal and the light direction, with y growing downwards. The middle
// of a ball has normal (0, 0, 1) and gets 0.535, just under the 0.56 needed for the light shade.
float lumOf(float nx, float ny, float nz) {
    return nx * kLx + ny * kLy + nz * kLz;
}

// Even-odd test: counts the edges crossed by a ray going right from the point, so winding does not
// matter and self-overlapping areas can be holes.
bool pointInPolygon(const std::vector<Vec2>& p, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // Comparing with > on both ends counts a shared corner once and skips horizontal edges,
        // which keeps the division below from having a zero divisor.
        if ((p[i].y > y) != (p[j].y > y)) {
            const float xc = p[j].x + (y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y);
            if (x < xc) in = !in;
        }
    }
    return in;
}

} // namespace

// Slot 0 of both lists is filled here: material 0 means an empty cell, and part 0 receives shapes
// painted before the first part() call.
PaintBuffer::PaintBuffer(int w, int h) : w_(w), h_(h), cells_(static_cast<size_t>(w) * h) {
    mats_.push_back(Mat{});
    parts_.push_back(PartInfo{});
}

// Cells keep the id in eight bits, so ids must not go above 255.
int PaintBuffer::material(const Ramp& r, bool outline) {
    mats_.push_back(Mat{r, outline});
    return static_cast<int>(mats_.size()) - 1;
}

// With flipX the design x is negated before ox is added, so ox is the pixel position of the mirror
// axis.
void PaintBuffer::setTransform(float ox, float oy, float scale, bool flipX) {
    ox_ = ox;
    oy_ = oy;
    scale_ = scale;
    flip_ = flipX;
}

void PaintBuffer::part(bool innerLine, bool castsShadow) {
    parts_.push_back(PartInfo{innerLine, castsShadow});
}

// Floor rather than a plain cast, which would round towards zero: -0.5 becomes -1 and stays
// outside the buffer instead of landing in column 0.
int PaintBuffer::mapX(float x) const {
    return static_cast<int>(std::floor(ox_ + (flip_ ? -x : x) * scale_));
}
int PaintBuffer::mapY(float y) const {
    return static_cast<int>(std::floor(oy_ + y * scale_));
}

// Inverse of the mapping in mapX() and mapY() without the rounding; scale_ must not be zero.
Vec2 PaintBuffer::toDesign(float bx, float by) const {
    const float x = (bx - ox_) / scale_;
    return Vec2{flip_ ? -x : x, (by - oy_) / scale_};
}

// Pixels outside the buffer or refused by the clip are dropped silently, so shapes may hang over
// the edges. Material 0 erases the cell, with its shade forced to 0.
void PaintBuffer::put(int x, int y, int mat, int shade) {
    if (!inside(x, y)) return;
    Cell& c = cells_[idx(x, y)];
    if (clip_ > 0 && c.mat != clip_) return;
    if (clip_ == -1 && c.mat == 0) return;
    if (clip_ == -2 && c.mat != 0) return;
    c.mat = static_cast<uint8_t>(mat);
    c.shade = static_cast<uint8_t>(mat == 0 ? 0 : std::clamp(shade, 0, 4));
    c.part = static_cast<uint16_t>(parts_.size() - 1);
}

// The box is widened by a pixel on each side, so f also sees pixels outside the shape and must do
// its own exact test. Limits are clamped to the buffer, which is why callbacks can index cells_
// directly.
template <typename F> void PaintBuffer::scan(float x0, float y0, float x1, float y1, F&& f) {
    // Mirroring swaps the left and right ends, hence the min and max of both below.
    const float ax = ox_ + (flip_ ? -x0 : x0) * scale_, bx = ox_ + (flip_ ? -x1 : x1) * scale_;
    const int px0 = std::max(0, static_cast<int>(std::floor(std::min(ax, bx))) - 1);
    const int px1 = std::min(w_ - 1, static_cast<int>(std::ceil(std::max(ax, bx))) + 1);
    const int py0 = std::max(0, static_cast<int>(std::floor(oy_ + y0 * scale_)) - 1);
    const int py1 = std::min(h_ - 1, static_cast<int>(std::ceil(oy_ + y1 * scale_)) + 1);
    for (int py = py0; py <= py1; ++py)
        for (int px = px0; px <= px1; ++px)
            f(px, py, toDesign(px + 0.5f, py + 0.5f));
}

void PaintBuffer::ellipse(float cx, float cy, float rx, float ry, int mat, Shading s, int bias) {
    if (rx <= 0 || ry <= 0) return;
    scan(cx - rx, cy - ry, cx + rx, cy + ry, [&](int px, int py, Vec2 d) {
        float u = (d.x - cx) / rx, v = (d.y - cy) / ry;
        const float d2 = u * u + v * v;
        if (d2 > 1.0f) return;
        // Coverage is tested in design space but light is fixed on screen, so a mirrored figure
        // needs its horizontal normal turned back.
        if (flip_) u = -u;
        float lum = 0;
        switch (s) {
        case Shading::Flat:
            lum = 0.2f;
            break;
        case Shading::Vertical:
            // Falls from 0.6 at the top to -1.2 at the bottom. The base shade ends at v = -0.2,
            // where the value is -0.12, and the rest is shadow.
            lum = 0.6f - 0.9f * (v + 1.0f);
            break;
        case Shading::Bevel:
            // The rim beyond d2 = 0.55 is light on the side facing the light and dark on the
            // other; the inside stays at the base shade.
            lum = d2 > 0.55f ? (u * kLx + v * kLy > 0 ? 0.7f : -0.5f) : 0.2f;
            break;
        default:
            lum = lumOf(u, v, std::sqrt(1.0f - d2));
            break;
        }
        put(px, py, mat, quantise(lum, bias));
    });
}

// Projects each pixel onto the axis from a to b and compares its distance with the radius
// interpolated there. Clamping t gives round ends, and the offset from the axis serves as the
// normal.
void PaintBuffer::capsule(Vec2 a, float ra, Vec2 b, float rb, int mat, Shading s, int bias) {
    const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const float r = std::max(ra, rb);
    scan(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
         [&](int px, int py, Vec2 d) {
             // When both ends coincide there is no axis to project on; t = 0 leaves a circle of
             // radius ra.
             float t = len2 > 0 ? ((d.x - a.x) * dx + (d.y - a.y) * dy) / len2 : 0;
             t = std::clamp(t, 0.0f, 1.0f);
             const float rr = ra + (rb - ra) * t;
             float ox = d.x - (a.x + dx * t), oy = d.y - (a.y + dy * t);
             const float d2 = (ox * ox + oy * oy) / (rr * rr);
             // Testing rr first rejects a zero radius before the quotient from the line above is
             // relied on.
             if (rr <= 0 || d2 > 1.0f) return;
             if (flip_) ox = -ox;
             float lum = 0.2f;
             if (s == Shading::Cylinder || s == Shading::Round)
                 lum = lumOf(ox / rr, oy / rr, std::sqrt(1.0f - d2));
             else if (s == Shading::Vertical)
                 lum = 0.6f - 0.9f * (oy / rr + 1.0f);
             put(px, py, mat, quantise(lum, bias));
         });
}

void PaintBuffer::polygon(const std::vector<Vec2>& pts, int mat, Shading s, int bias) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Edge normals point outwards whichever way the polygon winds.
    float area = 0;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        area += (pts[j].x - pts[i].x) * (pts[j].y + pts[i].y);
    const float wind = area > 0 ? 1.0f : -1.0f;
    // Keeps the bevel 1.6 pixels wide at any scale: at scale 2 it is 0.8 design units.
    const float bevel = 1.6f / scale_;
    scan(x0, y0, x1, y1, [&](int px, int py, Vec2 d) {
        if (!pointInPolygon(pts, d.x, d.y)) return;
        float lum = 0.2f;
        if (s == Shading::Vertical) {
            // The divisor is at least 1, so a flat polygon does not divide by zero. At height 10,
            // a point 3 below the top gets 0.21 (base) and one 6 below gets -0.18 (shadow).
            lum = 0.6f - 1.3f * (d.y - y0) / std::max(1.0f, y1 - y0);
        } else if (s == Shading::Bevel || s == Shading::Round || s == Shading::Cylinder) {
            // Nearest edge within the bevel decides light or shadow.
            float best = bevel;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const float ex = pts[i].x - pts[j].x, ey = pts[i].y - pts[j].y;
                const float el = std::sqrt(ex * ex + ey * ey);
                // Repeated points make an edge of no length, which has no direction to normalise.
                if (el <= 0) continue;
                float t = ((d.x - pts[j].x) * ex + (d.y - pts[j].y) * ey) / (el * el);
                t = std::clamp(t, 0.0f, 1.0f);
                const float qx = d.x - (pts[j].x + ex * t), qy = d.y - (pts[j].y + ey * t);
                const float dist = std::sqrt(qx * qx + qy * qy);
                if (dist < best) {
                    best = dist;
                    float nx = -ey / el * wind, ny = ex / el * wind;
                    if (flip_) nx = -nx;
                    const float facing = nx * kLx + ny * kLy;
                    lum = facing > 0.25f ? 0.75f : facing < -0.25f ? -0.4f : 0.2f;
                }
            }
        }
        put(px, py, mat, quantise(lum, bias));
    });
}

void PaintBuffer::rect(float x, float y, float w, float h, int mat, Shading s, int bias) {
    polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, mat, s, bias);
}

// Bresenham's algorithm on mapped pixels. Both ends are painted, and equal ends give one pixel.
// The caller's shade skips quantise(), so 0 is possible here.
void PaintBuffer::line(Vec2 a, Vec2 b, int mat, int shade) {
    int x0 = mapX(a.x), y0 = mapY(a.y);
    const int x1 = mapX(b.x), y1 = mapY(b.y);
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put(x0, y0, mat, shade);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void PaintBuffer::dot(float x, float y, int mat, int shade) {
    put(mapX(x), mapY(y), mat, shade);
}

void PaintBuffer::pixel(int x, int y, int mat, int shade) {
    put(x, y, mat, shade);
}

// Only cells stamped with the current part are cleared. They become empty rather than showing the
// part painted over earlier, because that paint is gone.
void PaintBuffer::cutEllipse(float cx, float cy, float rx, float ry) {
    const int keep = clip_;
    clip_ = 0;
    scan(cx - rx, cy - ry, cx + rx, cy + ry, [&](int px, int py, Vec2 d) {
        const float u = (d.x - cx) / rx, v = (d.y - cy) / ry;
        Cell& c = cells_[idx(px, py)];
        if (u * u + v * v <= 1.0f && c.part == parts_.size() - 1) c = Cell{};
    });
    clip_ = keep;
}

void PaintBuffer::cutPolygon(const std::vector<Vec2>& pts) {
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    scan(x0, y0, x1, y1, [&](int px, int py, Vec2 d) {
        Cell& c = cells_[idx(px, py)];
        if (pointInPolygon(pts, d.x, d.y) && c.part == parts_.size() - 1) c = Cell{};
    });
}

// Works on painted cells of any part, unlike the cuts, and honours only a clip to one material.
// The result stays within 1 to 4, so a cell of shade 0 is raised to at least 1.
void PaintBuffer::shadeEllipse(float cx, float cy, float rx, float ry, int delta) {
    scan(cx - rx, cy - ry, cx + rx, cy + ry, [&](int px, int py, Vec2 d) {
        const float u = (d.x - cx) / rx, v = (d.y - cy) / ry;
        Cell& c = cells_[idx(px, py)];
        if (u * u + v * v > 1.0f || c.mat == 0) return;
        if (clip_ > 0 && c.mat != clip_) return;
        c.shade = static_cast<uint8_t>(std::clamp(c.shade + delta, 1, 4));
    });
}

// Colours painted cells from their ramp and gives empty cells beside them the outline. It only
// reads the grid, so it can be called again with other settings.
Image PaintBuffer::render(int shadow, bool selout) const {
    Image out(w_, h_);
    static constexpr int kNx[4] = {1, -1, 0, 0}, kNy[4] = {0, 0, 1, -1};
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const Cell& c = cells_[idx(x, y)];
            if (c.mat != 0) {
                const Mat& m = mats_[c.mat];
                int s = c.shade;
                // A part in front, up and to the left, throws a short shadow.
                bool shaded = false;
                // Looks straight up and diagonally up-left, one step further each round. Parts of
                // the same material cast nothing on each other, so they read as one body.
                for (int d = 1; d <= shadow && !shaded && s > 0; ++d) {
                    for (auto [qx, qy] : {std::pair{x - d, y - d}, std::pair{x, y - d}}) {
                        if (!inside(qx, qy)) continue;
                        const Cell& q = cells_[idx(qx, qy)];
                        if (q.mat != 0 && q.part > c.part && parts_[q.part].castsShadow && q.mat != c.mat) {
                            shaded = true;
                            break;
                        }
                    }
                }
                // Shadow takes off one level at most and never reaches shade 0, which is the
                // outline colour.
                if (shaded && s > 1) --s;
                // A line where this part meets one in front of it.
                int lineMat = 0, linePart = -1;
                for (int k = 0; k < 4; ++k) {
                    const int qx = x + kNx[k], qy = y + kNy[k];
                    if (!inside(qx, qy)) continue;
                    const Cell& q = cells_[idx(qx, qy)];
                    // Among the neighbours in front, the frontmost wins. The line goes into the
                    // cell behind, so the front part keeps its full size.
                    if (q.mat != 0 && q.part > c.part && q.mat != c.mat && parts_[q.part].innerLine &&
                        mats_[q.mat].outline && q.part > linePart) {
                        lineMat = q.mat;
                        linePart = q.part;
                    }
                }
                if (lineMat != 0 && c.shade > 0)
                    out.set(x, y, mix(mats_[lineMat].ramp[0], m.ramp[1], 64));
                else
                    out.set(x, y, m.ramp[s]);
                continue;
            }
            // Outline around the silhouette, taken from the nearest part in front.
            int best = -1, bestMat = 0, bestShade = 0;
            // The outline lies outside the shape, so a figure touching the buffer's border has
            // none on that side. Diagonal neighbours do not count, which leaves corners open.
            for (int k = 0; k < 4; ++k) {
                const int qx = x + kNx[k], qy = y + kNy[k];
                if (!inside(qx, qy)) continue;
                const Cell& q = cells_[idx(qx, qy)];
                if (q.mat != 0 && mats_[q.mat].outline && q.part > best) {
                    best = q.part;
                    bestMat = q.mat;
                    bestShade = q.shade;
                }
            }
            if (bestMat != 0) {
                const Ramp& r = mats_[bestMat].ramp;
                out.set(x, y, selout && bestShade >= 4 ? mix(r[0], r[1], 110) : r[0]);
            }
        }
    }
    return out;
}

} // namespace content
