/*
 * Colour mixing and the pixel operations behind a picture held in memory. Single pixels go through
 * set, blend or add, which drop coordinates outside the picture, so rectangles, blits and copies
 * may overhang its edges. The fill, rectangle, blit and copy calls change the picture in place,
 * while flipping, scaling and cropping build a new one and leave the source as it was.
 */
#include "content/Image.h"

#include <algorithm>

namespace content {

Rgba mix(Rgba a, Rgba b, int t) {
    t = std::clamp(t, 0, 256);
    // Adding 128 rounds to nearest before the shift: mixing 0 and 255 at t = 128 gives (32640 +
    // 128) >> 8 = 128.
    auto m = [t](int x, int y) { return static_cast<uint8_t>((x * (256 - t) + y * t + 128) >> 8); };
    return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba withAlpha(Rgba c, uint8_t a) {
    return Rgba{c.r, c.g, c.b, a};
}

void Image::blend(int x, int y, Rgba c) {
    if (!inside(x, y) || c.a == 0) return;
    Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    // Integer source-over.
    const int sa = c.a, da = d.a * (255 - sa) / 255;
    // oa cannot be zero, as c.a is at least 1 here, so dividing by it below is valid. Alpha 128
    // over an opaque pixel gives da = 127 and oa = 255.
    const int oa = sa + da;
    auto ch = [&](int s, int dd) { return static_cast<uint8_t>((s * sa + dd * da + oa / 2) / oa); };
    d = Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<uint8_t>(oa)};
}

void Image::add(int x, int y, Rgba c) {
    if (!inside(x, y) || c.a == 0) return;
    Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
    auto ch = [&](int dd, int s) { return static_cast<uint8_t>(std::min(255, dd + s * c.a / 255)); };
    if (d.a == 0) {
        d = Rgba{c.r, c.g, c.b, c.a};
        return;
    }
    d = Rgba{ch(d.r, c.r), ch(d.g, c.g), ch(d.b, c.b), static_cast<uint8_t>(std::max<int>(d.a, c.a))};
}

void Image::fill(Rgba c) {
    std::fill(px_.begin(), px_.end(), c);
}

void Image::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            set(i, j, c);
}

void Image::blendRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            blend(i, j, c);
}

void Image::blit(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x)
            blend(dx + x, dy + y, src.get(x, y));
}

// Pixels outside src read as transparent and are written as such, so an overhanging source region
// clears the target there instead of leaving it alone.
void Image::copyFrom(const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            set(dx + x, dy + y, src.get(sx + x, sy + y));
}

Image Image::flippedX() const {
    Image out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            out.set(w_ - 1 - x, y, get(x, y));
    return out;
}

Image Image::scaled(int k) const {
    Image out(w_ * k, h_ * k);
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x)
            out.set(x, y, get(x / k, y / k));
    return out;
}

Image Image::crop(int x, int y, int w, int h) const {
    Image out(w, h);
    out.copyFrom(*this, x, y, w, h, 0, 0);
    return out;
}

} // namespace content
