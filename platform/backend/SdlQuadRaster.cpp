#include "platform/backend/SdlQuadRaster.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
// Corners are kept in half pixels, so a pixel's centre is a whole number.
constexpr int kHalf = 1;
// Corners farther out than this are left to SDL (its whole-number arithmetic would overflow first).
constexpr float kFarthest = float(1 << 20);

struct Point {
    int64_t x, y;
};
int64_t edge(Point a, Point b, int64_t px, int64_t py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}
// The top-left rule: a pixel centre exactly on an edge is drawn only for a top or a left edge, so two
// triangles that share an edge never both draw a pixel on it.
bool topLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}
// A corner as SDL takes it: its pixel cut toward zero, in half pixels.
Point corner(const SDL_FPoint& p) {
    return {int64_t(int(p.x)) << kHalf, int64_t(int(p.y)) << kHalf};
}

// x / 255 in each 16-bit half of a word, for halves of at most 255 × 255 (exact there).
inline Uint32 div255(Uint32 x) {
    return ((x + 0x00010001u + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// One pixel blended as SDL's generic blitter blends a tinted picture: the tint first (each channel times
// it, divided by 255), then the colour times its alpha, then the blend; each step rounded down. A target
// without alpha gets 0 in its top byte. The outer channels go two at a time, 16 bits apart.
template <bool Additive, bool TargetAlpha>
inline Uint32 blendPixel(Uint32 s, Uint32 d, const Uint32 mod[4], bool tinted, bool faded) {
    constexpr Uint32 kKeep = TargetAlpha ? 0xffffffffu : 0x00ffffffu;
    Uint32 a = s >> 24;
    if (faded) a = a * mod[3] / 255;
    if (a == 0) return d & kKeep; // adds nothing, blends nothing in
    Uint32 rb = s & 0x00ff00ffu, g = (s >> 8) & 0xffu;
    if (tinted) {
        rb = ((rb & 0xffu) * mod[0] / 255) | (((rb >> 16) * mod[2] / 255) << 16);
        g = g * mod[1] / 255;
    }
    if (a < 255) {
        rb = div255(rb * a);
        g = g * a / 255;
    }
    const Uint32 drb = d & 0x00ff00ffu, dga = (d >> 8) & 0x00ff00ffu; // dga: green, and alpha above it
    if (Additive) {
        // Each sum is at most 510; one past 255 is cut back to 255.
        Uint32 sum = rb + drb;
        const Uint32 over = sum & 0x01000100u;
        sum = (sum | (over - (over >> 8))) & 0x00ff00ffu;
        const Uint32 green = std::min<Uint32>(g + (dga & 0xffu), 255);
        return sum | green << 8 | (TargetAlpha ? d & 0xff000000u : 0u);
    }
    if (a == 255) return rb | g << 8 | (TargetAlpha ? 0xff000000u : 0u);
    const Uint32 na = 255 - a;
    const Uint32 outRb = rb + div255(drb * na), kept = div255(dga * na);
    const Uint32 green = g + (kept & 0xffu);
    return outRb | green << 8 | (TargetAlpha ? (a + (kept >> 16)) << 24 : 0u);
}

// The first and last whole steps t >= 0 with w + t * step >= 0 (none: first > last).
inline void within(int64_t w, int64_t step, int64_t& first, int64_t& last) {
    if (step > 0) {
        if (w < 0) first = std::max(first, (-w + step - 1) / step);
    } else if (step < 0) {
        if (w < 0)
            last = -1;
        else
            last = std::min(last, w / -step);
    } else if (w < 0) {
        last = -1;
    }
}

template <bool Additive, bool TargetAlpha, bool SwapRedBlue>
void triangle(const SDL_Vertex* v0, const SDL_Vertex* v1, const SDL_Vertex* v2,
              const SdlQuadRaster::Picture& pic, const SdlQuadRaster::Target& t, const Uint32 mod[4],
              bool tinted, bool faded) {
    const SDL_Vertex* vs[3] = {v0, v1, v2};
    Point d[3], s[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = corner(vs[i]->position);
        s[i] = {int(vs[i]->tex_coord.x * float(pic.w)), int(vs[i]->tex_coord.y * float(pic.h))};
    }
    // The texel coordinates reach one short of the farthest corner's: the corners at the largest
    // column (and row) take the one before it.
    const int64_t sx0 = std::min({s[0].x, s[1].x, s[2].x}), sx1 = std::max({s[0].x, s[1].x, s[2].x});
    const int64_t sy0 = std::min({s[0].y, s[1].y, s[2].y}), sy1 = std::max({s[0].y, s[1].y, s[2].y});
    for (Point& p : s) {
        if (p.x == sx1 && sx1 > sx0) --p.x;
        if (p.y == sy1 && sy1 > sy0) --p.y;
    }
    // The bounding box, in whole pixels, within what may be touched.
    const int64_t x0 = std::min({d[0].x, d[1].x, d[2].x}), x1 = std::max({d[0].x, d[1].x, d[2].x});
    const int64_t y0 = std::min({d[0].y, d[1].y, d[2].y}), y1 = std::max({d[0].y, d[1].y, d[2].y});
    SDL_Rect box{int(x0 >> kHalf), int(y0 >> kHalf), int((x1 - x0) >> kHalf), int((y1 - y0) >> kHalf)};
    if (!SDL_IntersectRect(&box, &t.area, &box)) return;
    int64_t area = edge(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return;
    const bool clockwise = area > 0;
    const int64_t sign = clockwise ? 1 : -1;
    area *= sign;
    // Edge functions (weights of the corner opposite each edge) at the box's first pixel centre, and
    // their steps a pixel right and down; the bias turns the fill rule into a plain sign test.
    const Point e[3][2] = {{d[1], d[2]}, {d[2], d[0]}, {d[0], d[1]}};
    const int64_t px = (int64_t(box.x) << kHalf) + (1 << kHalf) / 2,
                  py = (int64_t(box.y) << kHalf) + (1 << kHalf) / 2;
    int64_t wRow[3], dx[3], dy[3], bias[3];
    for (int i = 0; i < 3; ++i) {
        const Point a = e[i][0], b = e[i][1];
        wRow[i] = sign * edge(a, b, px, py);
        dx[i] = -sign * (b.y - a.y) << kHalf;
        dy[i] = sign * (b.x - a.x) << kHalf;
        bias[i] = topLeft(a, b, clockwise) ? 0 : -1;
    }
    // A texel coordinate is (w0 s0 + w1 s1 + w2 s2) / area, cut toward zero (never negative where a
    // pixel is drawn); along a row's run it is kept as a quotient and a remainder, stepped without
    // dividing: a step is whole texels and a remainder in [0, area).
    const int64_t stepX = dx[0] * (s[0].x - s[2].x) + dx[1] * (s[1].x - s[2].x);
    const int64_t stepY = dx[0] * (s[0].y - s[2].y) + dx[1] * (s[1].y - s[2].y);
    int64_t dqx = stepX / area, drx = stepX % area, dqy = stepY / area, dry = stepY % area;
    if (drx < 0) drx += area, --dqx;
    if (dry < 0) dry += area, --dqy;
    for (int y = box.y; y < box.y + box.h; ++y, wRow[0] += dy[0], wRow[1] += dy[1], wRow[2] += dy[2]) {
        // The row's run: a triangle covers one run of each row.
        int64_t first = 0, last = box.w - 1;
        for (int i = 0; i < 3; ++i)
            within(wRow[i] + bias[i], dx[i], first, last);
        if (first > last) continue;
        const int64_t w0 = wRow[0] + dx[0] * first, w1 = wRow[1] + dx[1] * first;
        const int64_t nx = w0 * (s[0].x - s[2].x) + w1 * (s[1].x - s[2].x) + s[2].x * area;
        const int64_t ny = w0 * (s[0].y - s[2].y) + w1 * (s[1].y - s[2].y) + s[2].y * area;
        int64_t qx = nx / area, rx = nx % area, qy = ny / area, ry = ny % area;
        Uint32* out = t.px + size_t(y) * size_t(t.pitch) + box.x;
        for (int64_t x = first; x <= last; ++x) {
            Uint32 sp = pic.px[size_t(qy) * size_t(pic.pitch) + size_t(qx)];
            if (!(sp >> 24)) { // a clear texel (most of a pixel-art picture's box) leaves the colour
                if (!TargetAlpha) out[x] &= 0x00ffffffu;
            } else {
                if (SwapRedBlue) sp = (sp & 0xff00ff00u) | ((sp >> 16) & 0xffu) | ((sp & 0xffu) << 16);
                out[x] = blendPixel<Additive, TargetAlpha>(sp, out[x], mod, tinted, faded);
            }
            qx += dqx, rx += drx;
            if (rx >= area) rx -= area, ++qx;
            qy += dqy, ry += dry;
            if (ry >= area) ry -= area, ++qy;
        }
    }
}
} // namespace

bool SdlQuadRaster::handles(const SDL_Vertex v[4], int texW, int texH, SDL_BlendMode mode,
                            Uint32 targetFormat) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return false; // the words are read little-endian
    if (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_ADD) return false;
    if (targetFormat != SDL_PIXELFORMAT_ARGB8888 && targetFormat != SDL_PIXELFORMAT_RGB888 &&
        targetFormat != SDL_PIXELFORMAT_RGBA32)
        return false;
    if (texW <= 0 || texH <= 0) return false;
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& p = v[i];
        if (!(std::fabs(p.position.x) < kFarthest && std::fabs(p.position.y) < kFarthest)) return false;
        if (!(p.tex_coord.x >= 0 && p.tex_coord.x <= 1 && p.tex_coord.y >= 0 && p.tex_coord.y <= 1))
            return false;
        const SDL_Color& c = v[i].color;
        const SDL_Color& c0 = v[0].color;
        if (c.r != c0.r || c.g != c0.g || c.b != c0.b || c.a != c0.a) return false;
    }
    // An upright rectangle, corners cut to whole pixels, SDL blits (scaled, flipped) instead.
    int x[4], y[4];
    for (int i = 0; i < 4; ++i)
        x[i] = int(v[i].position.x), y[i] = int(v[i].position.y);
    if ((x[0] == x[1] && y[1] == y[2] && x[2] == x[3] && y[3] == y[0]) ||
        (y[0] == y[1] && x[1] == x[2] && y[2] == y[3] && x[3] == x[0]))
        return false;
    // Each triangle must read within the picture: a side with no width reads its one column as it is.
    auto inside = [&](int a, int b, int c, bool across) {
        const int size = across ? texW : texH;
        auto of = [&](int i) { return int((across ? v[i].tex_coord.x : v[i].tex_coord.y) * float(size)); };
        const int lo = std::min({of(a), of(b), of(c)}), hi = std::max({of(a), of(b), of(c)});
        return (hi > lo ? hi - 1 : hi) < size;
    };
    return inside(0, 1, 2, true) && inside(0, 1, 2, false) && inside(0, 2, 3, true) && inside(0, 2, 3, false);
}

SDL_Rect SdlQuadRaster::reach(const SDL_Vertex v[4]) {
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (int i = 0; i < 4; ++i) {
        const int x = int(v[i].position.x), y = int(v[i].position.y);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlQuadRaster::draw(const SDL_Vertex v[4], const Picture& pic, const Target& t, SDL_BlendMode mode) {
    const SDL_Color c = v[0].color;
    // The tint's channels in the target words' order: red in the low byte for RGBA32, in the third for
    // ARGB8888 and RGB888 (whose pictures' red and blue change places as they are read).
    const bool redLow = t.format == SDL_PIXELFORMAT_RGBA32;
    const Uint32 mod[4] = {redLow ? c.r : c.b, c.g, redLow ? c.b : c.r, c.a};
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255, faded = c.a != 255;
    auto both = [&](auto fn) {
        fn(&v[0], &v[1], &v[2]);
        fn(&v[0], &v[2], &v[3]);
    };
    const bool swap = t.format != SDL_PIXELFORMAT_RGBA32 && !pic.inTargetOrder;
    auto with = [&]<bool Additive>() {
        if (t.format == SDL_PIXELFORMAT_RGBA32 || (t.format == SDL_PIXELFORMAT_ARGB8888 && !swap))
            both([&](auto a, auto b, auto d) {
                triangle<Additive, true, false>(a, b, d, pic, t, mod, tinted, faded);
            });
        else if (t.format == SDL_PIXELFORMAT_ARGB8888)
            both([&](auto a, auto b, auto d) {
                triangle<Additive, true, true>(a, b, d, pic, t, mod, tinted, faded);
            });
        else if (!swap)
            both([&](auto a, auto b, auto d) {
                triangle<Additive, false, false>(a, b, d, pic, t, mod, tinted, faded);
            });
        else
            both([&](auto a, auto b, auto d) {
                triangle<Additive, false, true>(a, b, d, pic, t, mod, tinted, faded);
            });
    };
    if (mode == SDL_BLENDMODE_ADD)
        with.template operator()<true>();
    else
        with.template operator()<false>();
}

bool SdlQuadRaster::agreesWithSdl(Uint32 targetFormat) {
    constexpr int kW = 48, kH = 40, kTex = 7;
    const Uint32 texFormat =
        targetFormat == SDL_PIXELFORMAT_RGBA32 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB8888;
    // A picture with clear, half-clear and opaque texels, and a ground that is not black.
    std::vector<Uint32> pic(kTex * kTex), inOrder(kTex * kTex), ground(kW * kH);
    for (int i = 0; i < kTex * kTex; ++i) {
        const Uint32 a = i % 3 == 0 ? 0 : i % 3 == 1 ? Uint32(40 + i * 5) : 255;
        pic[size_t(i)] =
            Uint32(i * 37 & 0xff) | Uint32(i * 91 & 0xff) << 8 | Uint32(i * 53 & 0xff) << 16 | a << 24;
    }
    for (int i = 0; i < kW * kH; ++i)
        ground[size_t(i)] = Uint32(i) * 2654435761u;
    if (SDL_ConvertPixels(kTex, kTex, SDL_PIXELFORMAT_RGBA32, pic.data(), kTex * 4, texFormat, inOrder.data(),
                          kTex * 4) != 0)
        return false;
    std::vector<Uint32> theirs = ground, ours = ground;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(theirs.data(), kW, kH, 32, kW * 4, targetFormat);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    SDL_Texture* tex = r ? SDL_CreateTexture(r, texFormat, SDL_TEXTUREACCESS_STATIC, kTex, kTex) : nullptr;
    bool same = tex != nullptr && SDL_UpdateTexture(tex, nullptr, inOrder.data(), kTex * 4) == 0;
    // Turned, scaled, mirrored, tinted, faded and cut quads, in both blends.
    const Target t{ours.data(), kW, targetFormat, {0, 0, kW, kH}};
    const Picture p{pic.data(), kTex, kTex, kTex};
    for (int k = 0; k < 16 && same; ++k) {
        const float turn = float(k) * 0.41f + 0.2f, c = std::cos(turn), sn = std::sin(turn);
        const float hw = 3.3f + float(k % 5) * 4.1f, hh = 2.7f + float(k % 3) * 6.3f;
        const float cx = float(k * 13 % kW) + 0.37f, cy = float(k * 7 % kH) + 0.61f;
        auto at = [&](float x, float y) { return SDL_FPoint{cx + c * x - sn * y, cy + sn * x + c * y}; };
        const Uint8 tint = k % 4 == 1 ? Uint8(150 + k) : 255, alpha = k % 3 == 2 ? Uint8(90 + k * 9) : 255;
        const SDL_Color col{255, tint, Uint8(tint / 2 + 128), alpha};
        const float u0 = k % 2 ? 1.0f : 0.0f, u1 = 1 - u0;
        const SDL_Vertex v[4] = {{at(-hw, hh), col, {u0, 1}},
                                 {at(-hw, -hh), col, {u0, k % 5 == 3 ? 0.3f : 0.0f}},
                                 {at(hw, -hh), col, {u1, k % 5 == 3 ? 0.3f : 0.0f}},
                                 {at(hw, hh), col, {u1, 1}}};
        const SDL_BlendMode mode = k % 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (!handles(v, kTex, kTex, mode, targetFormat)) continue;
        const SDL_Rect cut{k, k / 2, kW - 2 * k, kH - k};
        const bool cutOn = k % 4 == 3;
        SDL_SetTextureBlendMode(tex, mode);
        SDL_RenderSetClipRect(r, cutOn ? &cut : nullptr);
        const int order[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r, tex, v, 4, order, 6);
        SDL_RenderFlush(r);
        Target here = t;
        if (cutOn) SDL_IntersectRect(&cut, &t.area, &here.area);
        draw(v, p, here, mode);
        same = theirs == ours;
    }
    if (tex) SDL_DestroyTexture(tex);
    if (r) SDL_DestroyRenderer(r);
    if (s) SDL_FreeSurface(s);
    return same;
}
