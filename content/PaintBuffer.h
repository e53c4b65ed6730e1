#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/Image.h"
#include "content/Palette.h"

namespace content {

struct Vec2 {
    float x = 0, y = 0;
};

// How a shape is lit (the light always comes from the upper left, towards the viewer).
enum class Shading : uint8_t {
    Flat,     // one shade
    Round,    // a ball or egg
    Cylinder, // limbs, tails, horns: lit across their axis
    Vertical, // lighter at the top
    Bevel,    // flat face with lit upper-left edges and dark lower-right ones
};

// The pixel-art sculpting surface. Shapes are painted as material + shade level per pixel, in parts
// that stack front to back; render() then colours the ramps, casts one-pixel shadows from parts in
// front, draws lines between parts and the outer outline. Coordinates are design units, mapped to
// pixels by a transform, so one figure can be drawn at several sizes or mirrored.
class PaintBuffer {
public:
    PaintBuffer(int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }

    // Registers a colour ramp and returns its material id (ids start at 1).
    int material(const Ramp& r, bool outline = true);
    int material(Hue h, bool outline = true) { return material(Palette::ramp(h), outline); }

    void setTransform(float ox, float oy, float scale = 1.0f, bool flipX = false);
    // Starts a new part in front of everything so far.
    void part(bool innerLine = true, bool castsShadow = true);
    // Later shapes only paint over cells of this material (-1: any painted cell, -2: only empty cells,
    // 0: no clip).
    void clip(int mat) { clip_ = mat; }

    void ellipse(float cx, float cy, float rx, float ry, int mat, Shading s = Shading::Round, int bias = 0);
    void circle(float cx, float cy, float r, int mat, Shading s = Shading::Round, int bias = 0) {
        ellipse(cx, cy, r, r, mat, s, bias);
    }
    void capsule(Vec2 a, float ra, Vec2 b, float rb, int mat, Shading s = Shading::Cylinder, int bias = 0);
    void polygon(const std::vector<Vec2>& pts, int mat, Shading s = Shading::Flat, int bias = 0);
    void rect(float x, float y, float w, float h, int mat, Shading s = Shading::Flat, int bias = 0);
    // A 1-pixel line in design units.
    void line(Vec2 a, Vec2 b, int mat, int shade);
    // One pixel at a design point.
    void dot(float x, float y, int mat, int shade);
    // One pixel by pixel coordinates.
    void pixel(int x, int y, int mat, int shade);

    // Removes paint of the current part (for crescents, visors, gaps).
    void cutEllipse(float cx, float cy, float rx, float ry);
    void cutPolygon(const std::vector<Vec2>& pts);
    // Shifts the shade of painted cells inside the ellipse by delta.
    void shadeEllipse(float cx, float cy, float rx, float ry, int delta);

    bool painted(int x, int y) const { return inside(x, y) && cells_[idx(x, y)].mat != 0; }
    int mapX(float x) const;
    int mapY(float y) const;

    // shadow: how many pixels a front part's shadow reaches; selout: lighter outline next to lit pixels.
    Image render(int shadow = 1, bool selout = true) const;

private:
    struct Cell {
        uint8_t mat = 0;
        uint8_t shade = 0;
        uint16_t part = 0;
    };
    struct PartInfo {
        bool innerLine = true, castsShadow = true;
    };
    struct Mat {
        Ramp ramp;
        bool outline = true;
    };

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    size_t idx(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
    Vec2 toDesign(float bx, float by) const;
    void put(int x, int y, int mat, int shade);
    // Calls f(px, py, designPoint) for every pixel whose centre lies in the design-space bounding box.
    template <typename F> void scan(float x0, float y0, float x1, float y1, F&& f);

    int w_, h_;
    std::vector<Cell> cells_;
    std::vector<Mat> mats_;
    std::vector<PartInfo> parts_;
    float ox_ = 0, oy_ = 0, scale_ = 1;
    bool flip_ = false;
    int clip_ = 0;
};

} // namespace content
