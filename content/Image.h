#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// 0xRRGGBB, opaque.
constexpr Rgba hex(uint32_t v, uint8_t a = 255) {
    return Rgba{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), a};
}

// Mix two colours, t in 0..256 (256 = all b).
Rgba mix(Rgba a, Rgba b, int t);
Rgba withAlpha(Rgba c, uint8_t a);

// A plain RGBA picture; everything the generators draw ends up in one.
class Image {
public:
    Image() = default;
    Image(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    Rgba get(int x, int y) const { return inside(x, y) ? px_[static_cast<size_t>(y) * w_ + x] : Rgba{}; }
    void set(int x, int y, Rgba c) {
        if (inside(x, y)) px_[static_cast<size_t>(y) * w_ + x] = c;
    }
    // Source-over blend of c onto the pixel.
    void blend(int x, int y, Rgba c);
    // Adds c (scaled by its alpha) to the pixel, for glows.
    void add(int x, int y, Rgba c);
    void fill(Rgba c);
    void fillRect(int x, int y, int w, int h, Rgba c);
    void blendRect(int x, int y, int w, int h, Rgba c);

    // Draws src at (dx, dy) with source-over blending.
    void blit(const Image& src, int dx, int dy);
    // Copies a region of src without blending.
    void copyFrom(const Image& src, int sx, int sy, int w, int h, int dx, int dy);
    Image flippedX() const;
    Image scaled(int k) const;
    Image crop(int x, int y, int w, int h) const;

    const std::vector<Rgba>& pixels() const { return px_; }

private:
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

} // namespace content
