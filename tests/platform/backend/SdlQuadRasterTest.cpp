#include "platform/backend/SdlQuadRaster.h"
#include "platform/core/Random.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {
// One turned picture over a patterned ground: random corners with fractions, any turn, any size from a
// pixel to larger than the screen, mirrored or cut-out texture coordinates, a tint and a fade, a clip.
struct Quad {
    int w = 0, h = 0;
    Uint32 format = 0;
    int texW = 0, texH = 0;
    std::vector<Uint32> ground, picture; // the picture RGBA32
    SDL_Vertex v[4]{};
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    bool clipOn = false;
    SDL_Rect clip{};
};

struct Maker {
    SeededRandom rnd;
    explicit Maker(uint64_t seed) : rnd(seed) {}
    int in(int lo, int hi) { return lo + int(rnd.nextU32() % Uint32(hi - lo + 1)); }
    float in(float lo, float hi) { return lo + (hi - lo) * float(rnd.nextU32() >> 8) / float(1 << 24); }
    Quad make() {
        static constexpr Uint32 kFormats[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_PIXELFORMAT_RGB888};
        Quad q;
        q.w = in(8, 56), q.h = in(8, 56);
        q.format = kFormats[in(0, 2)];
        q.texW = in(1, 20), q.texH = in(1, 20);
        if (in(0, 5) == 0) q.texW = in(1, 3), q.texH = in(1, 3);
        q.ground.resize(size_t(q.w * q.h));
        for (Uint32& p : q.ground)
            p = rnd.nextU32(); // the unused byte of a window's order too: it must be kept or set as SDL does
        q.picture.resize(size_t(q.texW * q.texH));
        for (Uint32& p : q.picture) {
            const int kind = in(0, 3);
            const Uint32 a = kind == 0 ? 0 : kind == 1 ? Uint32(in(1, 254)) : 255;
            p = (rnd.nextU32() & 0xffffffu) | a << 24;
            if (a == 0 && in(0, 1)) p = 0;
        }
        const float cx = in(-10.0f, float(q.w + 10)), cy = in(-10.0f, float(q.h + 10));
        float turn = in(0.0f, 6.2831853f);
        if (in(0, 9) == 0) turn = float(in(0, 7)) * 0.78539816f; // right angles (SDL blits some of those)
        float hw = in(0.1f, 25.0f), hh = in(0.1f, 25.0f);
        if (in(0, 9) == 0) hw = in(0.0f, 1.0f), hh = in(0.0f, 1.0f); // tiny and degenerate
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (in(0, 3) == 0) u0 = in(0.0f, 0.5f), u1 = in(0.5f, 1.0f), v0 = in(0.0f, 0.5f), v1 = in(0.5f, 1.0f);
        if (in(0, 1)) std::swap(u0, u1);
        if (in(0, 2) == 0) std::swap(v0, v1);
        const float c = std::cos(turn), s = std::sin(turn);
        auto at = [&](float x, float y) { return SDL_FPoint{cx + c * x - s * y, cy + s * x + c * y}; };
        SDL_Color col{255, 255, 255, 255};
        if (in(0, 2) == 0) col = {Uint8(in(0, 255)), Uint8(in(0, 255)), Uint8(in(0, 255)), 255};
        if (in(0, 2) == 0) col.a = Uint8(in(1, 255));
        q.v[0] = {at(-hw, hh), col, {u0, v1}};
        q.v[1] = {at(-hw, -hh), col, {u0, v0}};
        q.v[2] = {at(hw, -hh), col, {u1, v0}};
        q.v[3] = {at(hw, hh), col, {u1, v1}};
        q.mode = in(0, 1) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
        q.clipOn = in(0, 2) == 0;
        q.clip = {in(-5, q.w), in(-5, q.h), in(0, q.w), in(0, q.h)};
        return q;
    }
};

// As SDL's software renderer draws it: the texture in the target's order, the two triangles in one call.
std::vector<Uint32> bySdl(const Quad& q) {
    std::vector<Uint32> px = q.ground;
    const Uint32 texFormat =
        q.format == SDL_PIXELFORMAT_RGBA32 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB8888;
    std::vector<Uint32> inOrder(q.picture.size());
    SDL_ConvertPixels(q.texW, q.texH, SDL_PIXELFORMAT_RGBA32, q.picture.data(), q.texW * 4, texFormat,
                      inOrder.data(), q.texW * 4);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), q.w, q.h, 32, q.w * 4, q.format);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_Texture* t = SDL_CreateTexture(r, texFormat, SDL_TEXTUREACCESS_STATIC, q.texW, q.texH);
    SDL_UpdateTexture(t, nullptr, inOrder.data(), q.texW * 4);
    SDL_SetTextureBlendMode(t, q.mode);
    if (q.clipOn) SDL_RenderSetClipRect(r, &q.clip);
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, t, q.v, 4, order, 6);
    SDL_RenderFlush(r);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return px;
}

// `inOrder`: the picture given in an ARGB8888 or XRGB8888 target's order rather than as RGBA32.
std::vector<Uint32> byUs(const Quad& q, const SDL_Rect* cut = nullptr, bool inOrder = false) {
    std::vector<Uint32> px = q.ground, picture = q.picture;
    inOrder = inOrder && q.format != SDL_PIXELFORMAT_RGBA32;
    if (inOrder)
        SDL_ConvertPixels(q.texW, q.texH, SDL_PIXELFORMAT_RGBA32, q.picture.data(), q.texW * 4,
                          SDL_PIXELFORMAT_ARGB8888, picture.data(), q.texW * 4);
    SdlQuadRaster::Target t{px.data(), q.w, q.format, {0, 0, q.w, q.h}};
    if (q.clipOn && !SDL_IntersectRect(&t.area, &q.clip, &t.area)) return px;
    if (cut && !SDL_IntersectRect(&t.area, cut, &t.area)) return px;
    SdlQuadRaster::draw(q.v, {picture.data(), q.texW, q.texH, q.texW, inOrder}, t, q.mode);
    return px;
}

std::string describe(const Quad& q, const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int n = 0, first = -1;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) n += first < 0 ? (first = int(i), 1) : 1;
    char line[256];
    std::snprintf(line, sizeof line,
                  "%d pixels differ, first (%d,%d): %08x vs %08x; %s, %dx%d picture, mode %d", n, first % q.w,
                  first / q.w, a[size_t(first)], b[size_t(first)], SDL_GetPixelFormatName(q.format), q.texW,
                  q.texH, int(q.mode));
    return line;
}
} // namespace

// Every byte as SDL's own triangles put it, over a seeded sweep of quads in every target order, both
// blends, tinted and faded, cut by a clip and by the screen's edges.
TEST(SdlQuadRaster, DrawsTurnedQuadsAsSdlsTrianglesDo) {
    Maker make(20261225);
    int drawn = 0, leftToSdl = 0;
    for (int k = 0; k < 600; ++k) {
        const Quad q = make.make();
        if (!SdlQuadRaster::handles(q.v, q.texW, q.texH, q.mode, q.format)) {
            ++leftToSdl;
            continue;
        }
        ++drawn;
        const std::vector<Uint32> theirs = bySdl(q), ours = byUs(q, nullptr, k % 2 == 1);
        ASSERT_TRUE(theirs == ours) << "quad " << k << ": " << describe(q, theirs, ours);
    }
    EXPECT_GT(drawn, 500);
    EXPECT_GT(leftToSdl, 0); // the upright ones among the right angles
}

// A draw cut to a rectangle puts every pixel there where the whole draw does and touches nothing else, so
// the compositor may draw a turned picture only where the frame changed.
TEST(SdlQuadRaster, ACutDrawIsTheWholeDrawWithinTheCut) {
    Maker make(77);
    for (int k = 0; k < 200; ++k) {
        const Quad q = make.make();
        if (!SdlQuadRaster::handles(q.v, q.texW, q.texH, q.mode, q.format)) continue;
        const SDL_Rect cut{make.in(-4, q.w), make.in(-4, q.h), make.in(0, q.w), make.in(0, q.h)};
        const std::vector<Uint32> whole = byUs(q), part = byUs(q, &cut);
        const SDL_Rect reach = SdlQuadRaster::reach(q.v);
        for (int y = 0; y < q.h; ++y)
            for (int x = 0; x < q.w; ++x) {
                const size_t i = size_t(y * q.w + x);
                const SDL_Point p{x, y};
                const bool inCut = SDL_PointInRect(&p, &cut);
                ASSERT_EQ(part[i], inCut ? whole[i] : q.ground[i]) << "quad " << k << " at " << x << "," << y;
                if (!SDL_PointInRect(&p, &reach)) {
                    ASSERT_EQ(whole[i], q.ground[i]) << "outside its reach";
                }
            }
    }
}

TEST(SdlQuadRaster, LeavesToSdlWhatItCannotDrawAlike) {
    const SDL_Color white{255, 255, 255, 255};
    auto quad = [&](SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, float u1 = 1) {
        return std::vector<SDL_Vertex>{
            {a, white, {0, 1}}, {b, white, {0, 0}}, {c, white, {u1, 0}}, {d, white, {u1, 1}}};
    };
    const auto turned = quad({2.5f, 20.2f}, {5.1f, 3.3f}, {21.7f, 6.1f}, {19.2f, 23.4f});
    EXPECT_TRUE(SdlQuadRaster::handles(turned.data(), 8, 8, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_RGB888));
    // Upright rectangles, exactly or once the corners are cut to whole pixels: SDL blits those.
    const auto upright = quad({2, 20}, {2, 3}, {21, 3}, {21, 20});
    const auto nearlyUpright = quad({2.9f, 20.1f}, {2.2f, 3.8f}, {21.4f, 3.1f}, {21.9f, 20.7f});
    EXPECT_FALSE(SdlQuadRaster::handles(upright.data(), 8, 8, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_RGB888));
    EXPECT_FALSE(
        SdlQuadRaster::handles(nearlyUpright.data(), 8, 8, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_RGB888));
    // Blends other than the plain and the additive, other orders, coordinates out of the picture, colours
    // that differ by corner.
    EXPECT_FALSE(SdlQuadRaster::handles(turned.data(), 8, 8, SDL_BLENDMODE_MOD, SDL_PIXELFORMAT_RGB888));
    EXPECT_FALSE(SdlQuadRaster::handles(turned.data(), 8, 8, SDL_BLENDMODE_NONE, SDL_PIXELFORMAT_RGB888));
    EXPECT_FALSE(SdlQuadRaster::handles(turned.data(), 8, 8, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_BGR888));
    const auto past = quad({2.5f, 20.2f}, {5.1f, 3.3f}, {21.7f, 6.1f}, {19.2f, 23.4f}, 1.5f);
    EXPECT_FALSE(SdlQuadRaster::handles(past.data(), 8, 8, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_RGB888));
    auto shaded = turned;
    shaded[2].color = {255, 0, 0, 255};
    EXPECT_FALSE(SdlQuadRaster::handles(shaded.data(), 8, 8, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_RGB888));
    // The SDL this is built with draws as we do (the renderer asks the same before it draws any).
    for (Uint32 f : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        EXPECT_TRUE(SdlQuadRaster::agreesWithSdl(f)) << SDL_GetPixelFormatName(f);
}
