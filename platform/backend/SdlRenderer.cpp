#include "platform/backend/SdlRenderer.h"
#include "platform/backend/SdlQuadRaster.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Font.h"
#include "platform/render/Graphic.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ORVANE_AVX2_BLEND 1
#endif

// Copies magnified (and flipped) to the size they are drawn at, for the software renderer.
struct SdlScaledCopy {
    SDL_Rect src{};
    int w = 0, h = 0, flip = 0;
    // A hard-edged copy written straight into the target needs no texture: it is made from px only when
    // the copy is drawn tinted or where it cannot be written straight in.
    SDL_Texture* tex = nullptr;
    int texW = 0, texH = 0; // the texture's size: the copy fills its top-left w × h
    bool made = false;      // false: asked for once, made when asked again
    bool opaque = false;    // a hard-edged copy with every pixel opaque: one full run a row
    // A soft copy drawn into a known target is blended in as SDL blends the copy, from its pixels
    // sampled once (px, and in runs each row's first pixel that shows and how many follow up to its
    // last), or, where those are not kept, from its picture sampled at each draw. Its texture is made
    // only for a use that cannot be written straight in.
    bool direct = false;
    int lastFrame = 0;
    int streak = 0;      // frames it was asked for, in a row (or with short breaks: see magnified)
    bool cycled = false; // the count went across a break
    size_t bytes = 0;
    // A hard-edged copy's opaque runs (x, length; rowStart[y] .. rowStart[y + 1] in runs) and its
    // pixels in the texture's order, to be written straight into the target: only the opaque pixels
    // are touched, which is what blending them gives.
    std::vector<int> rowStart, runs;
    std::vector<Uint32> px;
    // What it holds of the heap, kept as a spare: the texture and the lists.
    size_t spareBytes() const {
        return size_t(texW) * size_t(texH) * 4 + (rowStart.capacity() + runs.capacity()) * sizeof(int) +
               px.capacity() * sizeof(Uint32);
    }
};

// The GPU copy kept in a Texture's or Font's slot. Textures belong to one SDL renderer; a copy made by a
// renderer that is gone is never freed twice and is made again by the next one.
struct SdlTextureSlot {
    SDL_Texture* tex = nullptr;
    int gen = 0;
    int w = 0, h = 0;
    SDL_Surface* pixels = nullptr; // the picture's own surface (owned by it), for magnified copies
    bool opaque = false;           // every pixel fully opaque: drawn without blending, the same picture
    bool hardEdged = false;        // every pixel fully opaque or fully clear (pixel art)
    // A soft picture in the textures' channel order, when that is not the picture's own: the software
    // renderer samples it every frame it draws (a soul's glow), and is spared a swap of every pixel.
    std::vector<Uint32> ordered;
    // Counts of pixels not fully opaque, summed over the rectangle from the top-left corner to each
    // pixel ((w + 1) × (h + 1)), so a sliced frame's opaque middle is known opaque in four reads.
    std::vector<int> seeThrough;
    bool opaqueIn(const SDL_Rect& r) const {
        if (opaque) return true;
        if (seeThrough.empty() || r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > w ||
            r.y + r.h > h)
            return false;
        auto at = [&](int x, int y) { return seeThrough[size_t(y) * size_t(w + 1) + size_t(x)]; };
        return at(r.x + r.w, r.y + r.h) - at(r.x, r.y + r.h) - at(r.x + r.w, r.y) + at(r.x, r.y) == 0;
    }
    using Scaled = SdlScaledCopy;
    std::vector<Scaled> scaled;
    // Where the next look for a copy starts: one after the last found. A picture shared by many objects
    // (the souls' glow) is asked for its sizes in the same order every frame, so the next one asked is
    // the next one listed.
    size_t nextLook = 0;
};

namespace {
using Gpu = SdlTextureSlot;
// Where textures let go wait while the renderer's kept calls may still draw them (null: destroyed now).
std::vector<SDL_Texture*>* retiring = nullptr;
void destroyTexture(SDL_Texture* t) {
    if (!t) return;
    if (retiring)
        retiring->push_back(t);
    else
        SDL_DestroyTexture(t);
}
// A number each texture carries that changes whenever its pixels do, so the compositor can tell a
// picture drawn again from one that changed.
uint64_t lastSerial = 0;
void renewSerial(SDL_Texture* t) {
    SDL_SetTextureUserData(t, reinterpret_cast<void*>(uintptr_t(++lastSerial)));
}
uint64_t serialOf(SDL_Texture* t) {
    return t ? uint64_t(uintptr_t(SDL_GetTextureUserData(t))) : 0;
}
// Spare text pictures and copies kept at most (their lists are reserved at this size).
constexpr size_t kMaxSpares = 256;
// A copy's texture is made a little larger than the copy (up to an eighth more each way), so that when it
// is let go it can hold the next copy of a near size.
int sizeClass(int n) {
    if (n <= 64) return (n + 15) / 16 * 16;
    const int step = 1 << (std::bit_width(unsigned(n)) - 4);
    return (n + step - 1) / step * step;
}
int aliveGeneration = 0;
int lastGeneration = 0;
// Slots holding magnified copies, so the renderer can let go of the ones no longer drawn.
// Never destroyed: pictures held by other statics give their slots back after this file's statics are
// gone, at exit.
std::vector<Gpu*>& withScaled() {
    static std::vector<Gpu*>& v = *new std::vector<Gpu*>();
    return v;
}
size_t scaledBytes = 0;

void dropScaled(Gpu* g, bool destroy) {
    for (auto& sc : g->scaled)
        if (sc.made) {
            if (destroy && sc.tex) destroyTexture(sc.tex);
            scaledBytes -= sc.bytes;
        }
    g->scaled.clear();
    std::erase(withScaled(), g);
}

void releaseGpu(void* p) {
    auto* g = static_cast<Gpu*>(p);
    const bool alive = g->gen == aliveGeneration;
    dropScaled(g, alive);
    if (g->tex && alive) destroyTexture(g->tex);
    delete g;
}

// Where a picture is not fully opaque, summed from its top-left corner (see SdlTextureSlot::opaqueIn).
void countSeeThrough(const SDL_Surface* s, std::vector<int>& sums) {
    const size_t stride = size_t(s->w) + 1;
    sums.assign(stride * size_t(s->h + 1), 0);
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        int inRow = 0;
        for (int x = 0; x < s->w; ++x) {
            inRow += row[x * 4 + 3] != 255;
            sums[size_t(y + 1) * stride + size_t(x + 1)] = sums[size_t(y) * stride + size_t(x + 1)] + inRow;
        }
    }
}

// Which alphas a picture holds: all 255 (opaque), only 0 and 255 (hard-edged), or soft ones too.
void readAlpha(const SDL_Surface* s, bool& opaque, bool& hardEdged) {
    opaque = hardEdged = s->format->format == SDL_PIXELFORMAT_RGBA32;
    for (int y = 0; y < s->h && hardEdged; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const Uint8 a = row[x * 4 + 3];
            if (a != 255) opaque = false;
            if (a != 0 && a != 255) {
                hardEdged = false;
                break;
            }
        }
    }
}

Uint8 byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
// The eight offsets of an outline, in outline widths.
constexpr std::pair<float, float> kOutlineOffsets[] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                                       {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

SDL_Color sdlColor(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}
Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Sends RGBA32 pixels to a texture, turned into the texture's own order when that differs.
void updatePixels(SDL_Texture* tex, const SDL_Rect* area, const void* rgba, int pitch) {
    renewSerial(tex);
    Uint32 format = 0;
    int w = 0, h = 0;
    SDL_QueryTexture(tex, &format, nullptr, &w, &h);
    if (format == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(tex, area, rgba, pitch);
        return;
    }
    if (area) w = area->w, h = area->h;
    static std::vector<Uint32> turned;
    turned.resize(size_t(w) * size_t(h));
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, pitch, format, turned.data(), w * 4) == 0)
        SDL_UpdateTexture(tex, area, turned.data(), w * 4);
}

// One blit of a picture (or a part of it) with its blend, tint and flip.
void copyTinted(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst,
                SDL_BlendMode mode, SDL_Color col, int flip) {
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    if (flip)
        SDL_RenderCopyExF(r, tex, src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    else
        SDL_RenderCopyF(r, tex, src, &dst);
}

// Gets (or remakes) the GPU copy of a surface held in a slot.
// `countClear`: also sum the see-through pixels, which only the blitting path reads (to copy opaque parts
// unblended); a GPU renderer and the glyph atlas skip that pass over every pixel.
SDL_Texture* upload(SDL_Renderer* r, Uint32 format, int gen, void*& slot, void (*&release)(void*),
                    int& slotVersion, int version, SDL_Surface* s, int& uploads, bool countClear) {
    if (!s) return nullptr;
    auto* g = static_cast<Gpu*>(slot);
    if (g && g->gen != gen) { // made by an earlier renderer
        release(g);
        slot = nullptr;
        g = nullptr;
    }
    if (g && slotVersion == version && g->pixels == s) return g->tex;
    if (!g) {
        g = new Gpu;
        g->gen = gen;
        slot = g;
        release = releaseGpu;
    }
    if (g->tex && (g->w != s->w || g->h != s->h)) {
        destroyTexture(g->tex);
        g->tex = nullptr;
    }
    if (!g->tex) {
        g->tex = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
        if (!g->tex) {
            Log::error(std::string("cannot make a texture: ") + SDL_GetError());
            return nullptr;
        }
        g->w = s->w;
        g->h = s->h;
        SDL_SetTextureBlendMode(g->tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(g->tex, SDL_ScaleModeNearest); // pixel art stays crisp
    }
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    dropScaled(g, true); // the picture changed: its magnified copies are stale
    g->pixels = s;
    g->opaque = g->hardEdged = false;
    if (rgba) {
        updatePixels(g->tex, nullptr, rgba->pixels, rgba->pitch);
        readAlpha(rgba, g->opaque, g->hardEdged);
        g->seeThrough.clear();
        if (!g->opaque && countClear) countSeeThrough(rgba, g->seeThrough);
        g->ordered.clear();
        if (countClear && !g->hardEdged && format == SDL_PIXELFORMAT_ARGB8888 && rgba == s) {
            g->ordered.resize(size_t(s->w) * size_t(s->h));
            SDL_ConvertPixels(s->w, s->h, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch, format,
                              g->ordered.data(), s->w * 4);
        }
        if (rgba != s) SDL_FreeSurface(rgba);
    }
    slotVersion = version;
    ++uploads;
    return g->tex;
}

// Where the texture coordinates of a sprite lie (0..1, v from the top).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
UvRect spriteUv(const Sprite& s, int texW, int texH) {
    if (s.rect.width <= 0 || s.rect.height <= 0 || texW <= 0 || texH <= 0) return {};
    return {s.rect.x / texW, s.rect.y / texH, (s.rect.x + s.rect.width) / texW,
            (s.rect.y + s.rect.height) / texH};
}
// A picture's RGBA32 word (read little-endian) in the textures' order: as it is, or red and blue swapped
// for ARGB8888.
template <bool SwapRedBlue> inline Uint32 inTextureOrder(Uint32 p) {
    return SwapRedBlue ? (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16) : p;
}
// One row of a picture sampled nearest from `pos` (16.16) in steps of `step`, in the textures' order.
template <bool SwapRedBlue> void sampleRow(const Uint32* in, Uint32* out, int n, Uint32 pos, Uint32 step) {
    for (int i = 0; i < n; ++i, pos += step)
        out[i] = inTextureOrder<SwapRedBlue>(in[pos >> 16]);
}
// How a soft copy samples its picture: nearest, in 16.16 steps from half a step in, as SDL's scaling
// blits do, a flipped copy reading its rows backwards, in the textures' order (from the picture kept in
// that order where there is one, else swapping red and blue). A cut draw samples its columns as the
// whole one does.
class SoftSampler {
public:
    SoftSampler(const SdlTextureSlot& g, const SdlScaledCopy& copy, Uint32 texFormat)
        : copy_(copy), incx_(Uint32((copy.src.w << 16) / copy.w)), incy_(Uint32((copy.src.h << 16) / copy.h)),
          ordered_(!g.ordered.empty() && texFormat == SDL_PIXELFORMAT_ARGB8888),
          swapRedBlue_(texFormat == SDL_PIXELFORMAT_ARGB8888 && !ordered_),
          picture_(ordered_ ? reinterpret_cast<const Uint8*>(g.ordered.data())
                            : static_cast<const Uint8*>(g.pixels->pixels)),
          pitch_(ordered_ ? size_t(g.pixels->w) * 4 : size_t(g.pixels->pitch)) {}
    // The picture row shown by the copy's row cy.
    int pictureRow(int cy) const {
        const bool flipY = copy_.flip & SDL_FLIP_VERTICAL;
        return copy_.src.y + int((incy_ / 2 + Uint32(flipY ? copy_.h - 1 - cy : cy) * incy_) >> 16);
    }
    // The copy's columns left .. left + n - 1 of picture row sy.
    void sample(int sy, int left, int n, Uint32* out) const {
        const bool flipX = copy_.flip & SDL_FLIP_HORIZONTAL;
        const Uint32 first = incx_ / 2 + Uint32(flipX ? copy_.w - 1 - left : left) * incx_;
        const Uint32 step = flipX ? 0u - incx_ : incx_; // wraps: a step back
        const auto* in = reinterpret_cast<const Uint32*>(picture_ + size_t(sy) * pitch_) + copy_.src.x;
        if (swapRedBlue_)
            sampleRow<true>(in, out, n, first, step);
        else
            sampleRow<false>(in, out, n, first, step);
    }

private:
    const SdlScaledCopy& copy_;
    Uint32 incx_, incy_;
    bool ordered_, swapRedBlue_;
    const Uint8* picture_;
    size_t pitch_;
};
// The span of a sampled row between its first and last pixel that shows.
void shownSpan(const Uint32* row, int n, int& from, int& to) {
    from = 0, to = n;
    while (from < to && !(row[from] & 0xff000000u))
        ++from;
    while (to > from && !(row[to - 1] & 0xff000000u))
        --to;
}
// A pixel with alpha blended onto one in the same order as SDL 2's blitter for that case blends it: each
// byte s × a / 256 + d × (255 − a) / 256, each term rounded down, the alpha byte's s taken as 255; alphas
// of 0 and 255 leave the pixel or copy it whole (the caller's). Two bytes a multiply, 16 bits apart.
inline Uint32 blendWord(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24, na = 255 - a, s1 = s | 0xff000000u;
    const Uint32 rb =
        (((s1 & 0x00ff00ffu) * a >> 8) & 0x00ff00ffu) + (((d & 0x00ff00ffu) * na >> 8) & 0x00ff00ffu);
    const Uint32 ga =
        ((((s1 >> 8) & 0x00ff00ffu) * a) & 0xff00ff00u) + ((((d >> 8) & 0x00ff00ffu) * na) & 0xff00ff00u);
    return rb | ga;
}
#if ORVANE_AVX2_BLEND
// blendRow's arithmetic on eight pixels in the target's order (alphas of 0 and 255 as there too), for
// processors with AVX2; the 16-bit lanes hold what SSE2's do, two halves of 128 bits side by side.
__attribute__((target("avx2"))) inline __m256i blendHalves(__m256i s, __m256i d, __m256i a) {
    const __m256i full = _mm256_set1_epi16(255);
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, a), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(full, a)), 8));
}
// Blends the row's first pixels eight at a time; returns how many it did.
__attribute__((target("avx2"))) int blendEights(const Uint32* in, Uint32* out, int n) {
    const __m256i zero = _mm256_setzero_si256(), opaque = _mm256_set1_epi32(255);
    const __m256i alphaByte = _mm256_set1_epi32(int(0xff000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i a = _mm256_srli_epi32(s, 24);
        const __m256i clear = _mm256_cmpeq_epi32(a, zero), solid = _mm256_cmpeq_epi32(a, opaque);
        if (_mm256_movemask_epi8(clear) == -1) continue;
        auto* at = reinterpret_cast<__m256i*>(out + i);
        if (_mm256_movemask_epi8(solid) == -1) {
            _mm256_storeu_si256(at, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(at);
        const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i aLo = _mm256_unpacklo_epi32(a2, a2), aHi = _mm256_unpackhi_epi32(a2, a2);
        const __m256i s1 = _mm256_or_si256(s, alphaByte);
        const __m256i mixed = _mm256_packus_epi16(
            blendHalves(_mm256_unpacklo_epi8(s1, zero), _mm256_unpacklo_epi8(d, zero), aLo),
            blendHalves(_mm256_unpackhi_epi8(s1, zero), _mm256_unpackhi_epi8(d, zero), aHi));
        const __m256i kept = _mm256_or_si256(_mm256_and_si256(clear, d), _mm256_and_si256(solid, s));
        _mm256_storeu_si256(at,
                            _mm256_or_si256(kept, _mm256_andnot_si256(_mm256_or_si256(clear, solid), mixed)));
    }
    return i;
}
bool hasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif
// One row sampled as sampleRow samples it and blended straight onto the target's row; four pixels at a
// time where SSE2 is there (x86-64 always has it), eight where AVX2 is and the row is already sampled,
// with the same arithmetic. `Sampled`: the row is already sampled (in[i] is the i-th pixel; pos and step
// are not used).
template <bool SwapRedBlue, bool Sampled = false>
void blendRow(const Uint32* in, Uint32* out, int n, Uint32 pos, Uint32 step) {
    int i = 0;
#if ORVANE_AVX2_BLEND
    if constexpr (Sampled && !SwapRedBlue)
        if (hasAvx2()) i = blendEights(in, out, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(255), full = _mm_set1_epi16(255);
    const __m128i alphaByte = _mm_set1_epi32(int(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i s;
        if constexpr (Sampled) {
            s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        } else {
            const Uint32 p0 = in[pos >> 16], p1 = in[(pos + step) >> 16], p2 = in[(pos + 2 * step) >> 16],
                         p3 = in[(pos + 3 * step) >> 16];
            pos += 4 * step;
            s = _mm_set_epi32(int(p3), int(p2), int(p1), int(p0));
        }
        if (SwapRedBlue)
            s = _mm_or_si128(_mm_and_si128(s, _mm_set1_epi32(int(0xff00ff00u))),
                             _mm_or_si128(_mm_and_si128(_mm_srli_epi32(s, 16), opaque),
                                          _mm_slli_epi32(_mm_and_si128(s, opaque), 16)));
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero), solid = _mm_cmpeq_epi32(a, opaque);
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        __m128i* at = reinterpret_cast<__m128i*>(out + i);
        if (_mm_movemask_epi8(solid) == 0xffff) {
            _mm_storeu_si128(at, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(at);
        // Each pixel's alpha in its four 16-bit lanes; the alpha byte blends as if its source were 255.
        const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i aLo = _mm_unpacklo_epi32(a2, a2), aHi = _mm_unpackhi_epi32(a2, a2);
        const __m128i s1 = _mm_or_si128(s, alphaByte);
        auto half = [&](__m128i sx, __m128i dx, __m128i ax) {
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sx, ax), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(dx, _mm_sub_epi16(full, ax)), 8));
        };
        const __m128i mixed =
            _mm_packus_epi16(half(_mm_unpacklo_epi8(s1, zero), _mm_unpacklo_epi8(d, zero), aLo),
                             half(_mm_unpackhi_epi8(s1, zero), _mm_unpackhi_epi8(d, zero), aHi));
        const __m128i kept = _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(solid, s));
        _mm_storeu_si128(at, _mm_or_si128(kept, _mm_andnot_si128(_mm_or_si128(clear, solid), mixed)));
    }
#endif
    for (; i < n; ++i, pos += step) {
        const Uint32 p = inTextureOrder<SwapRedBlue>(Sampled ? in[i] : in[pos >> 16]);
        const Uint32 a = p >> 24;
        if (a == 0) continue;
        out[i] = a == 255 ? p : blendWord(p, out[i]);
    }
}
// Whether SDL blends a picture in `format` onto a surface in `targetFormat` as blendRow does: its
// blitters differ between builds and processors, so every alpha is tried over 64 colours (first the ends
// of the range), once for each target the bands are made for.
bool sdlBlendsAsBlendRow(Uint32 format, Uint32 targetFormat) {
    constexpr int kW = 256, kH = 64;
    SDL_Surface* over = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
    SDL_Surface* ground = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, targetFormat);
    bool same = over && ground;
    Uint32 seed = 0x9e3779b9u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    auto at = [](SDL_Surface* s, int x, int y) -> Uint32& {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    std::vector<Uint32> mine; // the ground, blended by blendRow
    if (same) {
        mine.reserve(size_t(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Uint32 colour = y == 0   ? 0
                                      : y == 1 ? 0xffffffu
                                      : y == 2 ? 0x00ff00u
                                               : next() & 0xffffffu;
                at(over, x, y) = Uint32(x) << 24 | colour;
                mine.push_back(at(ground, x, y) = y == 0 ? 0xffffffffu : y == 1 ? 0 : next());
            }
        SDL_SetSurfaceBlendMode(over, SDL_BLENDMODE_BLEND);
        same = SDL_BlitSurface(over, nullptr, ground, nullptr) == 0;
    }
    // Row by row as blendRow blends them (the pictures already in one order: nothing swapped).
    for (int y = 0; y < kH && same; ++y) {
        Uint32* row = mine.data() + size_t(y) * kW;
        blendRow<false>(&at(over, 0, y), row, kW, 1u << 15, 1u << 16);
        same = std::memcmp(row, &at(ground, 0, y), kW * 4) == 0;
    }
    if (over) SDL_FreeSurface(over);
    if (ground) SDL_FreeSurface(ground);
    return same;
}
// A run of pixels copied: pixel art's runs are short, where a call to memcpy costs more than the copy.
inline void copyRun(Uint32* out, const Uint32* in, int n) {
    if (n > 32) {
        std::memcpy(out, in, size_t(n) * 4);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
#endif
    for (; i < n; ++i)
        out[i] = in[i];
}
// A pixel word tinted as SDL's blitters tint (each colour channel × tint / 255, alpha kept); `redShift` is
// red's place in the word (blue sits at the other end, green in the middle).
inline Uint32 tintedWord(Uint32 p, SDL_Color tint, int redShift) {
    const int blueShift = 16 - redShift;
    return (p & 0xff000000u) | (((p >> redShift) & 0xffu) * tint.r / 255) << redShift |
           (((p >> 8) & 0xffu) * tint.g / 255) << 8 |
           (((p >> blueShift) & 0xffu) * tint.b / 255) << blueShift;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : r_(renderer), generation_(++lastGeneration) {
    aliveGeneration = generation_;
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The software renderer blends fast only between pictures in the same channel order; a window's
    // surface is usually 0xAARRGGBB (XRGB8888), so its pictures are kept in that order too.
    if (software_)
        if (SDL_Window* w = SDL_RenderGetWindow(r_)) {
            const Uint32 f = SDL_GetWindowPixelFormat(w);
            if (f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888)
                texFormat_ = SDL_PIXELFORMAT_ARGB8888;
        }
    verts_.reserve(8192);
    layers_.reserve(1024);
    indices_.reserve(12288);
    spareLayers_.reserve(kMaxSpares);
    spareCopies_.reserve(kMaxSpares);
    spareLists_.reserve(kMaxSpareLists);
    if (software_) {
        reserveSpareLists();
        ops_.reserve(2048);
        retired_.reserve(256);
    }
}

SdlRenderer::~SdlRenderer() {
    // Textures let go in the last frame go with the SDL renderer, as the rest do (it may be gone already).
    if (retiring == &retired_) retiring = nullptr;
    if (aliveGeneration == generation_) aliveGeneration = 0;
    // The textures go with the SDL renderer; the surfaces are ours.
    if (scratch_) SDL_FreeSurface(scratch_);
    freeBands();
}

SDL_Texture* SdlRenderer::texture(Texture* t) {
    if (!t) return nullptr;
    SDL_Surface* s = t->surface();
    return upload(r_, texFormat_, generation_, t->gpu, t->gpuRelease, t->gpuVersion, t->version, s,
                  stats_.uploads, software_);
}

SDL_Texture* SdlRenderer::atlas(Font& f) {
    SDL_Surface* s = f.atlas();
    auto [top, bottom] = f.takeChangedRows();
    auto* g = static_cast<Gpu*>(f.gpu);
    // Same atlas surface on this renderer, only glyphs added: send their rows alone.
    if (s && g && g->gen == generation_ && g->tex && g->pixels == s && g->w == s->w && g->h == s->h &&
        f.gpuVersion != f.atlasVersion() && s->format->format == SDL_PIXELFORMAT_RGBA32) {
        top = std::clamp(top, 0, s->h);
        bottom = std::clamp(bottom, top, s->h);
        if (bottom > top) {
            SDL_Rect rows{0, top, s->w, bottom - top};
            updatePixels(g->tex, &rows, static_cast<const Uint8*>(s->pixels) + top * s->pitch, s->pitch);
            ++stats_.uploads;
        }
        f.gpuVersion = f.atlasVersion();
        return g->tex;
    }
    return upload(r_, texFormat_, generation_, f.gpu, f.gpuRelease, f.gpuVersion, f.atlasVersion(), s,
                  stats_.uploads, false);
}

void SdlRenderer::flush() {
    if (indices_.empty()) return;
    settleFills();
    if (recording_) {
        Op op;
        op.kind = OpKind::Geometry;
        op.tex = batchTex_;
        op.mode = blend_;
        op.clipOn = clipOn_;
        op.clip = clip_;
        op.firstVert = int(opVerts_.size());
        op.verts = int(verts_.size());
        op.firstIndex = int(opIndices_.size());
        op.indices = int(indices_.size());
        opVerts_.insert(opVerts_.end(), verts_.begin(), verts_.end());
        opIndices_.insert(opIndices_.end(), indices_.begin(), indices_.end());
        emit(op);
        ++stats_.geometryCalls;
        stats_.triangles += static_cast<int>(indices_.size() / 3);
        verts_.clear();
        indices_.clear();
        return;
    }
    setSdlClip(clipOn_, clip_);
    if (batchTex_) {
        SDL_SetTextureBlendMode(batchTex_, blend_);
        SDL_SetTextureColorMod(batchTex_, 255, 255, 255); // the vertices carry the colour
        SDL_SetTextureAlphaMod(batchTex_, 255);
    } else {
        SDL_SetRenderDrawBlendMode(r_, blend_);
    }
    SDL_RenderGeometry(r_, batchTex_, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++stats_.geometryCalls;
    stats_.triangles += static_cast<int>(indices_.size() / 3);
    verts_.clear();
    indices_.clear();
}

void SdlRenderer::setClip(const SDL_Rect* c) {
    bool on = c != nullptr;
    if (on == clipOn_ && (!on || (c->x == clip_.x && c->y == clip_.y && c->w == clip_.w && c->h == clip_.h)))
        return;
    flush();
    clipOn_ = on;
    if (on) clip_ = *c;
}

void SdlRenderer::setSdlClip(bool on, const SDL_Rect& c) {
    if (on == sdlClipOn_ && (!on || SDL_RectEquals(&c, &sdlClip_))) return;
    sdlClipOn_ = on;
    sdlClip_ = c;
    SDL_RenderSetClipRect(r_, on ? &c : nullptr);
}

void SdlRenderer::setBlend(SDL_BlendMode b) {
    if (b == blend_) return;
    flush();
    blend_ = b;
}

SdlScaledCopy* SdlRenderer::magnified(SdlTextureSlot& g, const SDL_Rect& src, int w, int h, int flip) {
    // A picture drawn at another size costs the software renderer a scaling pass over every pixel, each
    // frame; drawn from a copy already at that size it is one plain blit. Nearest sampling either way.
    // Sizes met in one frame only (a scale tween) are not worth a copy.
    if (!g.pixels || g.gen != generation_ || w <= 0 || h <= 0) return nullptr;
    SdlTextureSlot::Scaled* entry = nullptr;
    const size_t listed = g.scaled.size();
    size_t k = g.nextLook < listed ? g.nextLook : 0;
    for (size_t i = 0; i < listed; ++i, k = k + 1 < listed ? k + 1 : 0) {
        SdlTextureSlot::Scaled& sc = g.scaled[k];
        if (sc.w == w && sc.h == h && sc.flip == flip && sc.src.x == src.x && sc.src.y == src.y &&
            sc.src.w == src.w && sc.src.h == src.h) {
            entry = &sc;
            g.nextLook = k + 1;
            break;
        }
    }
    if (!entry) {
        if (g.scaled.empty()) withScaled().push_back(&g);
        SdlScaledCopy& asked = g.scaled.emplace_back();
        asked.src = src;
        asked.w = w, asked.h = h, asked.flip = flip;
        asked.lastFrame = frame_;
        return nullptr;
    }
    const int seen = entry->lastFrame;
    entry->lastFrame = frame_;
    if (entry->made) {
        // A soft copy's pixels are kept once its size has stayed (a soul's glow), not for an effect that
        // shows a few frames at a size.
        if (entry->direct && entry->px.empty() && target_) {
            entry->streak = seen == frame_ - 1 ? entry->streak + 1 : seen < frame_ ? 0 : entry->streak;
            if (entry->streak >= kSteadyFramesBeforeACopy) keepSoftPixels(g, *entry);
        }
        return entry;
    }
    // Written straight into the target, a hard-edged picture scales as cheaply as it copies: a copy is
    // only worth making for a size that stays (not each step of a breathing monster, nor a bar's width
    // between two hits, which would make a surface and a texture each time). A walk cycle's frames each
    // stay away while the others show, so their frames count across such short breaks; only for a
    // character's size: a monster's frames come new with each stage, and are written straight in rather
    // than ask the heap for copies in the middle of a battle.
    const bool steady = g.hardEdged && target_;
    const bool small = size_t(w) * size_t(h) <= kCycledCopyPixels;
    const int gap = steady && small ? kCopyGapFrames : 1;
    if (seen < frame_ - gap) {
        entry->streak = 0;
        entry->cycled = false;
    } else if (seen < frame_) {
        ++entry->streak;
        entry->cycled = entry->cycled || seen < frame_ - 1;
    }
    const int wanted = steady ? kSteadyFramesBeforeACopy : 1;
    if (entry->streak < wanted) return nullptr;
    if (!target_) return scaledTexture(g, *entry) ? entry : nullptr;
    if (!g.hardEdged) {
        // No texture: the copy is blended straight in (see writeSoft), sampled from its picture each time
        // until its pixels are kept (above).
        entry->direct = true;
        entry->made = true;
        entry->bytes = 0;
        entry->streak = 0;
        return entry;
    }
    // A hard-edged copy starts with its pixel lists alone; its texture comes when a use needs one.
    const size_t bytes = size_t(w) * size_t(h) * 4;
    if (scaledBytes + bytes > kCopyBudget) return nullptr;
    if (scaledBytes + spareCopyBytes_ + bytes > kCopyBudget)
        trimSpareCopies(kCopyBudget > scaledBytes + bytes ? kCopyBudget - scaledBytes - bytes : 0);
    SDL_Surface* out = scaledPicture(g, src, w, h, flip);
    if (!out) return nullptr;
    auto alphaAt = [&](int x, int y) {
        return static_cast<const Uint8*>(out->pixels)[size_t(y) * size_t(out->pitch) + size_t(x) * 4 + 3];
    };
    // Counted first, so the lists are taken whole from a spare set that holds them (copies come and
    // go with sizes), else made in one allocation each.
    size_t runs = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            runs += alphaAt(x, y) != 0 && (x == 0 || alphaAt(x - 1, y) == 0);
    // A walk cycle's copies (a character's, made while a battle goes on) bring their own lists: the spare
    // sets stay for the pieces that come and go later (a gauge's new width, a button's new look).
    if (!entry->cycled) takeSpareLists(*entry, size_t(w) * size_t(h), size_t(h) + 1, runs * 2);
    entry->runs.resize(runs * 2);
    entry->rowStart.resize(size_t(h) + 1);
    entry->px.resize(size_t(w) * size_t(h));
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch, texFormat_, entry->px.data(),
                      w * 4);
    size_t n = 0;
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        entry->rowStart[size_t(y)] = int(n);
        for (int x = 0; x < w;) {
            if (alphaAt(x, y) == 0) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < w && alphaAt(x, y) != 0)
                ++x;
            entry->runs[n++] = from;
            entry->runs[n++] = x - from;
        }
        opaque = opaque && n == size_t(y + 1) * 2 && entry->runs[n - 2] == 0 && entry->runs[n - 1] == w;
    }
    entry->rowStart[size_t(h)] = int(n);
    entry->opaque = opaque;
    entry->made = true;
    entry->bytes = bytes;
    scaledBytes += bytes;
    return entry;
}

SDL_Surface* SdlRenderer::scaledPicture(const SdlTextureSlot& g, const SDL_Rect& src, int w, int h,
                                        int flip) {
    // Scaled into the scratch picture's top-left corner: the same pixels as into a picture of that size.
    if (!scratch_ || scratch_->w < w || scratch_->h < h) {
        const int sw = std::max(w, scratch_ ? scratch_->w : 0), sh = std::max(h, scratch_ ? scratch_->h : 0);
        if (scratch_) SDL_FreeSurface(scratch_);
        scratch_ = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGBA32);
        if (!scratch_) return nullptr;
    }
    SDL_Surface* out = scratch_;
    SDL_BlendMode was = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(g.pixels, &was);
    SDL_SetSurfaceBlendMode(g.pixels, SDL_BLENDMODE_NONE);
    SDL_Rect from = src, into{0, 0, w, h};
    const bool ok = SDL_BlitScaled(g.pixels, &from, out, &into) == 0;
    SDL_SetSurfaceBlendMode(g.pixels, was);
    if (!ok) return nullptr;
    if (flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
            std::reverse(row, row + w);
        }
    if (flip & SDL_FLIP_VERTICAL)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(static_cast<Uint8*>(out->pixels) + y * out->pitch,
                             static_cast<Uint8*>(out->pixels) + y * out->pitch + w * 4,
                             static_cast<Uint8*>(out->pixels) + (h - 1 - y) * out->pitch);
    return out;
}

SDL_Texture* SdlRenderer::scaledTexture(const SdlTextureSlot& g, SdlScaledCopy& copy) {
    // A copy's texture, scaled from its picture: where the target is not known, or for a direct copy
    // drawn where it cannot be written straight in.
    const size_t bytes = copyTextureBytes(copy);
    if (scaledBytes + bytes > kCopyBudget) return nullptr;
    if (scaledBytes + spareCopyBytes_ + bytes > kCopyBudget)
        trimSpareCopies(kCopyBudget > scaledBytes + bytes ? kCopyBudget - scaledBytes - bytes : 0);
    SDL_Surface* out = scaledPicture(g, copy.src, copy.w, copy.h, copy.flip);
    if (!out) return nullptr;
    SDL_Texture* t = holdCopyTexture(copy);
    if (!t) return nullptr;
    const SDL_Rect filled{0, 0, copy.w, copy.h};
    updatePixels(t, &filled, out->pixels, out->pitch);
    copy.made = true;
    return t;
}

SDL_Texture* SdlRenderer::copyTexture(const SdlTextureSlot& g, SdlScaledCopy& copy) {
    if (copy.tex) return copy.tex;
    if (copy.direct) return scaledTexture(g, copy);
    if (copy.px.empty()) return nullptr;
    // A hard-edged copy drawn tinted or where it cannot be written straight in: its texture, from its
    // pixels (already in the texture's order).
    if (scaledBytes + copyTextureBytes(copy) > kCopyBudget) return nullptr;
    SDL_Texture* t = holdCopyTexture(copy);
    if (!t) return nullptr;
    const SDL_Rect filled{0, 0, copy.w, copy.h};
    SDL_UpdateTexture(t, &filled, copy.px.data(), copy.w * 4);
    renewSerial(t);
    return t;
}

size_t SdlRenderer::copyTextureBytes(const SdlScaledCopy& copy) {
    return size_t(sizeClass(copy.w)) * size_t(sizeClass(copy.h)) * 4;
}

SDL_Texture* SdlRenderer::holdCopyTexture(SdlScaledCopy& copy) {
    // A spare copy gives its texture (a background that comes back, an effect played again after a
    // while, a button's new look); else one of the copy's size class is made.
    int tw = sizeClass(copy.w), th = sizeClass(copy.h);
    SDL_Texture* t = spareTexture(copy.w, copy.h, tw, th);
    if (!t) {
        t = SDL_CreateTexture(r_, texFormat_, SDL_TEXTUREACCESS_STATIC, tw, th);
        if (!t) return nullptr;
        ++stats_.texturesMade;
    }
    const size_t bytes = copyTextureBytes(copy);
    copy.tex = t;
    copy.texW = tw;
    copy.texH = th;
    copy.bytes += bytes;
    scaledBytes += bytes;
    return t;
}

void SdlRenderer::takeSpareLists(SdlScaledCopy& copy, size_t px, size_t rows, size_t runs) {
    // The smallest spare set whose three lists hold the copy's; else the lists of a spare copy that has
    // them (its texture stays a spare for the next soft copy).
    auto fits = [&](const SdlScaledCopy& s) {
        return s.px.capacity() >= px && s.rowStart.capacity() >= rows && s.runs.capacity() >= runs;
    };
    // Lists far larger than asked for (a background's) are left for a copy of their own size: a small
    // copy that took them would leave that one to ask the heap when it comes back.
    auto smallest = [&](const std::vector<SdlScaledCopy>& from, size_t most) {
        size_t best = SIZE_MAX, bestCap = SIZE_MAX;
        for (size_t i = 0; i < from.size(); ++i)
            if (fits(from[i]) && from[i].px.capacity() < bestCap && from[i].px.capacity() <= most)
                best = i, bestCap = from[i].px.capacity();
        return best;
    };
    auto take = [&](SdlScaledCopy& s) {
        copy.px.swap(s.px);
        copy.rowStart.swap(s.rowStart);
        copy.runs.swap(s.runs);
    };
    if (size_t i = smallest(spareLists_, SIZE_MAX); i != SIZE_MAX) {
        spareListBytes_ -= spareLists_[i].spareBytes();
        take(spareLists_[i]);
        spareLists_.erase(spareLists_.begin() + std::ptrdiff_t(i));
        return;
    }
    if (size_t i = smallest(spareCopies_, std::max(px, kLargestSpareListPixels) * 4); i != SIZE_MAX) {
        SdlScaledCopy& s = spareCopies_[i];
        spareCopyBytes_ -= s.spareBytes();
        take(s);
        std::vector<int>().swap(s.rowStart); // what the copy gave back is small or empty
        std::vector<int>().swap(s.runs);
        std::vector<Uint32>().swap(s.px);
        if (s.tex)
            spareCopyBytes_ += s.spareBytes();
        else
            spareCopies_.erase(spareCopies_.begin() + std::ptrdiff_t(i));
    }
}

SDL_Texture* SdlRenderer::spareTexture(int w, int h, int& texW, int& texH) {
    // The smallest spare texture that holds w × h, up to four times the copy's own size.
    const size_t area = size_t(sizeClass(w)) * size_t(sizeClass(h));
    size_t best = SIZE_MAX, bestArea = SIZE_MAX;
    for (size_t i = 0; i < spareCopies_.size(); ++i) {
        const SdlScaledCopy& spare = spareCopies_[i];
        const size_t a = size_t(spare.texW) * size_t(spare.texH);
        if (!spare.tex || spare.texW < w || spare.texH < h || a > 4 * area) continue;
        if (a < bestArea) best = i, bestArea = a;
    }
    if (best == SIZE_MAX) return nullptr;
    SdlScaledCopy& spare = spareCopies_[best];
    SDL_Texture* t = spare.tex;
    texW = spare.texW;
    texH = spare.texH;
    spareCopyBytes_ -= spare.spareBytes();
    spare.tex = nullptr;
    spare.texW = spare.texH = 0;
    if (spare.px.capacity() > 0) // its lists stay a spare for the next hard-edged copy
        spareCopyBytes_ += spare.spareBytes();
    else
        spareCopies_.erase(spareCopies_.begin() + std::ptrdiff_t(best));
    return t;
}

void SdlRenderer::keepSpareLists(SdlScaledCopy&& copy) {
    // Small sets wait here (the oldest make room); larger ones (a background's) as spare copies.
    const size_t bytes = copy.spareBytes();
    if (copy.px.capacity() > kLargestSpareListPixels) {
        keepSpareCopy(std::move(copy));
        return;
    }
    size_t n = 0;
    while (n < spareLists_.size() &&
           (spareLists_.size() - n >= kMaxSpareLists || spareListBytes_ + bytes > kSpareListBytes))
        spareListBytes_ -= spareLists_[n++].spareBytes();
    spareLists_.erase(spareLists_.begin(), spareLists_.begin() + std::ptrdiff_t(n));
    SdlScaledCopy& kept = spareLists_.emplace_back();
    kept.px.swap(copy.px);
    kept.rowStart.swap(copy.rowStart);
    kept.runs.swap(copy.runs);
    spareListBytes_ += bytes;
}

void SdlRenderer::reserveSpareLists() {
    // Sets made before the first frame for the copies of small hard-edged pieces (the parts of a sliced
    // frame, a gauge, an icon): a warm frame that meets a new size of one (a button's new look) then asks
    // nothing of the heap. Four sizes; a copy takes the smallest set that holds it.
    struct Tier {
        int count;
        size_t px, rows, runs;
    };
    constexpr Tier tiers[] = {{64, 1024, 129, 512},
                              {48, 4096, 257, 1024},
                              {32, 16384, 513, 2048},
                              {8, kLargestSpareListPixels, 1025, 4096}};
    for (const Tier& t : tiers)
        for (int i = 0; i < t.count; ++i) {
            SdlScaledCopy set;
            set.px.reserve(t.px);
            set.rowStart.reserve(t.rows);
            set.runs.reserve(t.runs);
            keepSpareLists(std::move(set));
        }
}

bool SdlRenderer::canWriteRuns(SDL_Color tint) const {
    // Straight into the target surface, when it is known and in the pictures' order: the opaque runs are
    // copied, the clear pixels left, as SDL's blend does with alphas of 255 and 0, without its per-pixel
    // work; a tint applied as SDL's blitters apply it (each channel times the tint, divided by 255).
    const SDL_Surface* t = target_;
    if (!t || !skipCovered_ || t->w != screenW_ || t->h != screenH_ || SDL_MUSTLOCK(t) ||
        SDL_GetRenderTarget(r_))
        return false;
    const Uint32 f = t->format->format;
    const bool sameOrder = texFormat_ == SDL_PIXELFORMAT_RGBA32
                               ? f == SDL_PIXELFORMAT_RGBA32
                               : f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
    if (!sameOrder) return false;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    // Red's place in a pixel word: ARGB8888 is packed; RGBA32 is bytes, read here little-endian.
    return !(tinted && texFormat_ != SDL_PIXELFORMAT_ARGB8888 && SDL_BYTEORDER != SDL_LIL_ENDIAN);
}

void SdlRenderer::writeRuns(const SdlTextureSlot::Scaled& copy, int x0, int y0, SDL_Color tint,
                            const SDL_Rect* clip) {
    // Everything SDL still has queued is drawn first. A run cut by the clip keeps its pixels where they
    // are: the copy is at the size drawn, so a cut write is the whole one, less what lies outside.
    SDL_Surface* t = target_;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    const int redShift = texFormat_ == SDL_PIXELFORMAT_ARGB8888 ? 16 : 0;
    SDL_Rect area{x0, y0, copy.w, copy.h}, bounds{0, 0, t->w, t->h};
    if (clip && !SDL_IntersectRect(&bounds, clip, &bounds)) return;
    if (!SDL_IntersectRect(&area, &bounds, &area)) return;
    SDL_RenderFlush(r_);
    for (int y = area.y; y < area.y + area.h; ++y) {
        const int sy = y - y0;
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) + size_t(y) * size_t(t->pitch));
        const Uint32* in = copy.px.data() + size_t(sy) * size_t(copy.w);
        const int left = area.x - x0, right = area.x + area.w - x0;
        for (int i = copy.rowStart[size_t(sy)]; i < copy.rowStart[size_t(sy) + 1]; i += 2) {
            const int a = std::max(copy.runs[size_t(i)], left);
            const int b = std::min(copy.runs[size_t(i)] + copy.runs[size_t(i) + 1], right);
            if (a >= b) continue;
            if (!tinted) {
                copyRun(out + x0 + a, in + a, b - a);
                continue;
            }
            for (int x = a; x < b; ++x)
                out[x0 + x] = tintedWord(in[x], tint, redShift);
        }
    }
}

bool SdlRenderer::canWriteScaled(const SdlTextureSlot& g, const SDL_Rect& src, int x0, int y0, int w,
                                 int h) const {
    const SDL_Surface* t = target_;
    if (!t || !skipCovered_ || !g.pixels || g.pixels->format->format != SDL_PIXELFORMAT_RGBA32 ||
        t->w != screenW_ || t->h != screenH_ || SDL_MUSTLOCK(t) || SDL_GetRenderTarget(r_) || w <= 0 ||
        h <= 0)
        return false;
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return false; // the words below are read little-endian
    // The picture is RGBA32; a window's surface (XRGB8888) takes its red and blue the other way round.
    const Uint32 f = t->format->format;
    const bool swapRedBlue = texFormat_ == SDL_PIXELFORMAT_ARGB8888 &&
                             (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888);
    if (f != SDL_PIXELFORMAT_RGBA32 && !swapRedBlue) return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > g.pixels->w || src.y + src.h > g.pixels->h) return false;
    // Only whole within its own clip, as SDL would draw it there: SDL moves the sampling of a scaled blit
    // the clip cuts, and that look is kept. (Cut by the compositor, the write stays exact, below.)
    SDL_Rect area{x0, y0, w, h}, bounds{0, 0, t->w, t->h}, inside;
    if (clipOn_ && !SDL_IntersectRect(&bounds, &clip_, &bounds)) return true;
    if (!SDL_IntersectRect(&area, &bounds, &inside)) return true;
    return SDL_RectEquals(&inside, &area);
}

void SdlRenderer::writeScaled(const SdlTextureSlot& g, const SDL_Rect& src, int x0, int y0, int w, int h,
                              SDL_Color tint, const SDL_Rect* clip) {
    SDL_Surface* t = target_;
    const Uint32 f = t->format->format;
    const bool swapRedBlue = texFormat_ == SDL_PIXELFORMAT_ARGB8888 &&
                             (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888);
    SDL_Rect area{x0, y0, w, h}, bounds{0, 0, t->w, t->h}, inside;
    if (clip && !SDL_IntersectRect(&bounds, clip, &bounds)) return;
    if (!SDL_IntersectRect(&area, &bounds, &inside)) return;
    SDL_RenderFlush(r_);
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    // Nearest sampling in 16.16 steps from half a step in, as SDL's scaling blits do; a cut write starts
    // its steps where the whole one is at that row and column, so it samples the same pixels.
    const int incx = (src.w << 16) / w, incy = (src.h << 16) / h;
    const int ya = inside.y - y0, yb = ya + inside.h, xa = inside.x - x0, xb = xa + inside.w;
    const int n = xb - xa;
    // Pixel art is drawn several times its size, so most target rows sample the same picture row as the
    // one above: each picture row is sampled once (its pixels in the target's order and its opaque runs),
    // and every target row that shows it copies those runs. The lists hold a target row at most, so
    // they grow only with the target.
    if (scaledRow_.size() < size_t(n)) {
        scaledRow_.resize(size_t(t->w));
        scaledRuns_.resize(size_t(t->w) + 1);
    }
    Uint32* row = scaledRow_.data();
    int* runs = scaledRuns_.data();
    int runEnds = 0, lastSy = -1;
    int posy = incy / 2 + ya * incy;
    for (int y = ya; y < yb; ++y, posy += incy) {
        const int sy = posy >> 16;
        if (sy != lastSy) {
            lastSy = sy;
            const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(g.pixels->pixels) +
                                                             size_t(src.y + sy) * size_t(g.pixels->pitch)) +
                             src.x;
            // Runs as alternating edges: where the opaque pixels start, then where they stop.
            runEnds = 0;
            bool inRun = false;
            int posx = incx / 2 + xa * incx;
            for (int i = 0; i < n; ++i, posx += incx) {
                Uint32 p = in[posx >> 16];
                const bool shown = (p & 0xff000000u) != 0; // RGBA32 keeps alpha in the top byte
                if (shown != inRun) runs[runEnds++] = i, inRun = shown;
                if (tinted) p = tintedWord(p, tint, 0); // the picture is RGBA32: red in the low byte
                row[i] = swapRedBlue ? (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16) : p;
            }
            if (inRun) runs[runEnds++] = n;
        }
        auto* out =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) + size_t(y0 + y) * size_t(t->pitch)) +
            inside.x;
        for (int k = 0; k < runEnds; k += 2)
            copyRun(out + runs[k], row + runs[k], runs[k + 1] - runs[k]);
    }
}

bool SdlRenderer::canWriteTurned(const SdlTextureSlot& g, const SDL_Vertex v[4]) {
    // The same target checks as the other straight writes, the picture's own pixels at hand (what the
    // texture was made from), SDL drawing in plain pixels (no scale, no viewport), and SDL's triangles
    // found to draw as ours do into a target of this order.
    constexpr SDL_Color untinted{255, 255, 255, 255};
    if (!canWriteRuns(untinted) || !g.pixels || g.pixels->format->format != SDL_PIXELFORMAT_RGBA32 ||
        SDL_MUSTLOCK(g.pixels) || g.pixels->w != g.w || g.pixels->h != g.h)
        return false;
    const Uint32 f = target_->format->format;
    if (!SdlQuadRaster::handles(v, g.w, g.h, blend_, f)) return false;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(r_, &sx, &sy);
    SDL_Rect view{};
    SDL_RenderGetViewport(r_, &view);
    if (sx != 1 || sy != 1 || view.x != 0 || view.y != 0) return false;
    const int k = f == SDL_PIXELFORMAT_RGBA32 ? 0 : f == SDL_PIXELFORMAT_ARGB8888 ? 1 : 2;
    if (turnsLikeSdl_[k] == 0) {
        turnsLikeSdl_[k] = SdlQuadRaster::agreesWithSdl(f) ? 1 : -1;
        if (turnsLikeSdl_[k] < 0)
            Log::warning(std::string("turned pictures left to SDL: its triangles draw otherwise into ") +
                         SDL_GetPixelFormatName(f));
    }
    return turnsLikeSdl_[k] > 0;
}

void SdlRenderer::writeTurned(const SdlTextureSlot& g, const SDL_Vertex v[4], SDL_BlendMode mode,
                              const SDL_Rect* clip) {
    SDL_Surface* t = target_;
    if (!t || !g.pixels) return;
    SDL_Rect area{0, 0, t->w, t->h};
    if (clip && !SDL_IntersectRect(&area, clip, &area)) return;
    SDL_RenderFlush(r_); // what SDL has queued lies below
    const SdlQuadRaster::Target into{static_cast<Uint32*>(t->pixels), t->pitch / 4, t->format->format, area};
    // From the picture kept in the textures' order where there is one (a soft picture): no channel to
    // move; the textures are in the target's order here.
    const bool ordered = !g.ordered.empty() && texFormat_ == SDL_PIXELFORMAT_ARGB8888 &&
                         t->format->format != SDL_PIXELFORMAT_RGBA32;
    const SdlQuadRaster::Picture from{
        ordered ? g.ordered.data() : static_cast<const Uint32*>(g.pixels->pixels), g.pixels->w, g.pixels->h,
        ordered ? g.pixels->w : g.pixels->pitch / 4, ordered};
    SdlQuadRaster::draw(v, from, into, mode);
}

bool SdlRenderer::canBlendLayer() {
    // A text's picture is blitted at its own size with the plain blend, untinted: where the target takes
    // straight writes and SDL's blitter is known to blend as blendRow does (checked when the bands are
    // made), it is blended here.
    constexpr SDL_Color untinted{255, 255, 255, 255};
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || !canWriteRuns(untinted)) return false;
    if (texFormat_ != SDL_PIXELFORMAT_RGBA32 && texFormat_ != SDL_PIXELFORMAT_ARGB8888) return false;
    return prepareBands() && blendsLikeSdl_;
}

void SdlRenderer::blendLayer(const Uint32* px, int w, const SDL_Rect& dst, const SDL_Rect* clip) {
    SDL_Surface* t = target_;
    SDL_Rect area = dst, bounds{0, 0, t->w, t->h};
    if (clip && !SDL_IntersectRect(&bounds, clip, &bounds)) return;
    if (!SDL_IntersectRect(&area, &bounds, &area)) return;
    SDL_RenderFlush(r_);
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* out =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) + size_t(y) * size_t(t->pitch)) + area.x;
        blendRow<false, true>(px + size_t(y - dst.y) * size_t(w) + size_t(area.x - dst.x), out, area.w, 0, 0);
    }
}

bool SdlRenderer::prepareBands() {
    SDL_Surface* t = target_;
    if (bandTarget_ == t && bandW_ >= t->w && bandFormat_ == texFormat_ &&
        bandTargetFormat_ == t->format->format)
        return true;
    // Made (again) for this target, all at once, and each mapped to it by an empty blit: the frames that
    // follow blit without asking the heap, whatever mode they meet first.
    freeBands();
    bandW_ = t->w;
    bandFormat_ = texFormat_;
    bandTargetFormat_ = t->format->format;
    bandPixels_.assign(size_t(bandW_) * kBandRows, 0);
    constexpr SDL_BlendMode modes[kBandModes] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD,
                                                 SDL_BLENDMODE_MOD, SDL_BLENDMODE_MUL};
    for (int k = 0; k < kBandModes; ++k)
        for (int tint = 0; tint < 2; ++tint) {
            SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(bandPixels_.data(), bandW_, kBandRows, 32,
                                                                bandW_ * 4, texFormat_);
            if (!b) {
                freeBands();
                return false;
            }
            SDL_SetSurfaceBlendMode(b, modes[k]);
            if (tint) SDL_SetSurfaceColorMod(b, 254, 254, 254); // any tint: the same blitter
            bands_[k][tint] = b;
        }
    blendsLikeSdl_ = sdlBlendsAsBlendRow(texFormat_, t->format->format);
    for (auto& band : bands_)
        for (SDL_Surface* b : band) {
            SDL_Rect none{0, 0, 0, 0}, at{0, 0, 0, 0};
            SDL_LowerBlit(b, &none, t, &at);
        }
    bandTarget_ = t;
    return true;
}

void SdlRenderer::freeBands() {
    for (auto& band : bands_)
        for (SDL_Surface*& b : band) {
            if (b) SDL_FreeSurface(b);
            b = nullptr;
        }
    bandTarget_ = nullptr;
    blendsLikeSdl_ = false;
}

// Which of the band surfaces blits a blend mode (-1: none does).
static int bandMode(SDL_BlendMode mode) {
    switch (mode) {
    case SDL_BLENDMODE_NONE:
        return 0;
    case SDL_BLENDMODE_BLEND:
        return 1;
    case SDL_BLENDMODE_ADD:
        return 2;
    case SDL_BLENDMODE_MOD:
        return 3;
    case SDL_BLENDMODE_MUL:
        return 4;
    default:
        return -1;
    }
}

void SdlRenderer::keepSoftPixels(const SdlTextureSlot& g, SdlScaledCopy& copy) {
    // A glow is blended in at the same size frame after frame, many times a frame (a soul's, in every
    // piece of the area drawn again): sampled once here, each draw only blends.
    const SDL_Rect& src = copy.src;
    if (!target_ || !g.pixels || g.pixels->format->format != SDL_PIXELFORMAT_RGBA32 ||
        SDL_MUSTLOCK(g.pixels) || SDL_BYTEORDER != SDL_LIL_ENDIAN || src.x < 0 || src.y < 0 || src.w <= 0 ||
        src.h <= 0 || src.x + src.w > g.pixels->w || src.y + src.h > g.pixels->h)
        return;
    if (texFormat_ != SDL_PIXELFORMAT_RGBA32 && texFormat_ != SDL_PIXELFORMAT_ARGB8888) return;
    const size_t px = size_t(copy.w) * size_t(copy.h), spans = size_t(copy.h) * 2;
    const size_t bytes = px * 4 + spans * sizeof(int);
    if (px > kKeptSoftPixels || scaledBytes + bytes > kCopyBudget) return;
    takeSpareLists(copy, px, 0, spans);
    copy.px.resize(px);
    copy.runs.resize(spans);
    const SoftSampler sampler(g, copy, texFormat_);
    int lastRow = -1;
    for (int cy = 0; cy < copy.h; ++cy) {
        Uint32* row = copy.px.data() + size_t(cy) * size_t(copy.w);
        int from = 0, to = 0;
        if (const int sy = sampler.pictureRow(cy); sy != lastRow) {
            lastRow = sy;
            sampler.sample(sy, 0, copy.w, row);
            shownSpan(row, copy.w, from, to);
        } else { // magnified: the row above again
            std::memcpy(row, row - copy.w, size_t(copy.w) * 4);
            from = copy.runs[size_t(cy) * 2 - 2];
            to = from + copy.runs[size_t(cy) * 2 - 1];
        }
        copy.runs[size_t(cy) * 2] = from;
        copy.runs[size_t(cy) * 2 + 1] = to - from;
    }
    copy.bytes = bytes;
    scaledBytes += bytes;
}

bool SdlRenderer::canWriteSoft(const SdlTextureSlot& g, const SdlScaledCopy& copy, SDL_BlendMode mode,
                               SDL_Color tint) {
    // The copy a soft picture would keep is its picture sampled to the size drawn (nearest, as SDL's
    // scaling samples, flipped after) in the textures' order. Sampled here as it is drawn, and blended as
    // SDL blends the copy, it lands pixel for pixel as the copy's blit would, without keeping the copy.
    SDL_Surface* t = target_;
    if (!t || !skipCovered_ || tint.a != 255 || !g.pixels ||
        g.pixels->format->format != SDL_PIXELFORMAT_RGBA32 || t->w != screenW_ || t->h != screenH_ ||
        SDL_MUSTLOCK(t) || SDL_MUSTLOCK(g.pixels) || SDL_GetRenderTarget(r_))
        return false;
    // The picture's words are read little-endian (red in the low byte).
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return false;
    if (texFormat_ != SDL_PIXELFORMAT_RGBA32 && texFormat_ != SDL_PIXELFORMAT_ARGB8888) return false;
    const SDL_Rect& src = copy.src;
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > g.pixels->w ||
        src.y + src.h > g.pixels->h)
        return false;
    if (bandMode(mode) < 0) return false;
    return prepareBands();
}

void SdlRenderer::writeSoft(const SdlTextureSlot& g, const SdlScaledCopy& copy, int x0, int y0,
                            SDL_BlendMode mode, SDL_Color tint, const SDL_Rect* clip) {
    // As canWriteSoft found; cut by `clip`, a write puts every pixel where the whole one does (the copy
    // is at the size drawn).
    SDL_Surface* t = target_;
    const int m = bandMode(mode);
    if (!t || m < 0 || !prepareBands()) return;
    const bool sameOrder =
        texFormat_ == SDL_PIXELFORMAT_RGBA32
            ? t->format->format == SDL_PIXELFORMAT_RGBA32
            : t->format->format == SDL_PIXELFORMAT_ARGB8888 || t->format->format == SDL_PIXELFORMAT_RGB888;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    SDL_Surface* b = bands_[m][tinted ? 1 : 0];
    SDL_Rect area{x0, y0, copy.w, copy.h}, bounds{0, 0, t->w, t->h};
    if (clip && !SDL_IntersectRect(&bounds, clip, &bounds)) return;
    if (!SDL_IntersectRect(&area, &bounds, &area)) return;
    SDL_RenderFlush(r_);
    const SoftSampler sampler(g, copy, texFormat_);
    const int left = area.x - x0, width = area.w;
    // The plain blend, the common case, blended here straight into the target with SDL's own arithmetic
    // (checked against SDL's blitter when the bands were made), between each row's first and last pixel
    // that shows.
    if (m == 1 && !tinted && sameOrder && blendsLikeSdl_) {
        auto targetRow = [&](int y) {
            return reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) + size_t(y) * size_t(t->pitch));
        };
        if (!copy.px.empty()) { // sampled once, when the copy was made
            for (int y = area.y; y < area.y + area.h; ++y) {
                const size_t cy = size_t(y - y0);
                const int from = std::max(copy.runs[cy * 2], left);
                const int to = std::min(copy.runs[cy * 2] + copy.runs[cy * 2 + 1], left + width);
                if (from < to)
                    blendRow<false, true>(copy.px.data() + cy * size_t(copy.w) + from,
                                          targetRow(y) + x0 + from, to - from, 0, 0);
            }
            ++stats_.softBlendedHere;
            ++stats_.softFromKeptPixels;
            return;
        }
        // A glow is drawn several times its size: each picture row is sampled once and blended onto
        // every target row that shows it.
        if (scaledRow_.size() < size_t(width)) scaledRow_.resize(size_t(t->w));
        Uint32* row = scaledRow_.data();
        int lastRow = -1, from = 0, to = 0;
        for (int y = area.y; y < area.y + area.h; ++y) {
            if (const int sy = sampler.pictureRow(y - y0); sy != lastRow) {
                lastRow = sy;
                sampler.sample(sy, left, width, row);
                shownSpan(row, width, from, to);
            }
            blendRow<false, true>(row + from, targetRow(y) + area.x + from, to - from, 0, 0);
        }
        ++stats_.softBlendedHere;
        return;
    }
    // Any other: a band of rows at a time, blitted by SDL from a surface in the textures' order with the
    // copy's blend and tint.
    for (int y = area.y; y < area.y + area.h; y += kBandRows) {
        const int rows = std::min(kBandRows, area.y + area.h - y);
        int lastRow = -1;
        for (int k = 0; k < rows; ++k) {
            Uint32* out = bandPixels_.data() + size_t(k) * size_t(bandW_);
            if (!copy.px.empty()) {
                stats_.softFromKeptPixels += k == 0 && y == area.y;
                std::memcpy(out, copy.px.data() + size_t(y + k - y0) * size_t(copy.w) + left,
                            size_t(width) * 4);
                continue;
            }
            const int sy = sampler.pictureRow(y + k - y0);
            if (sy == lastRow) { // magnified: the row above again
                std::memcpy(out, out - bandW_, size_t(width) * 4);
                continue;
            }
            lastRow = sy;
            sampler.sample(sy, left, width, out);
        }
        SDL_SetSurfaceColorMod(b, tint.r, tint.g, tint.b);
        SDL_Rect from{0, 0, width, rows}, into{area.x, y, width, rows};
        SDL_LowerBlit(b, &from, t, &into);
    }
}

void SdlRenderer::dropUnusedCopies() {
    for (size_t i = withScaled().size(); i-- > 0;) {
        Gpu* g = withScaled()[i];
        if (g->gen != generation_) continue;
        auto& copies = g->scaled;
        size_t kept = 0;
        for (size_t k = 0; k < copies.size(); ++k) {
            SdlScaledCopy& sc = copies[k];
            if (sc.lastFrame >= frame_ - 600) {
                if (kept != k) copies[kept] = std::move(sc);
                ++kept;
                continue;
            }
            if (!sc.made) continue;
            scaledBytes -= sc.bytes;
            if (sc.tex)
                keepSpareCopy(std::move(sc));
            else if (sc.px.capacity() > 0)
                keepSpareLists(std::move(sc));
        }
        copies.erase(copies.begin() + std::ptrdiff_t(kept), copies.end());
        if (copies.empty()) withScaled().erase(withScaled().begin() + std::ptrdiff_t(i));
    }
}

void SdlRenderer::keepSpareCopy(SdlScaledCopy&& copy) {
    if (spareCopies_.size() == kMaxSpares) { // the oldest makes room
        spareCopyBytes_ -= spareCopies_.front().spareBytes();
        if (spareCopies_.front().tex) destroyTexture(spareCopies_.front().tex);
        spareCopies_.erase(spareCopies_.begin());
    }
    copy.lastFrame = frame_;
    spareCopyBytes_ += copy.spareBytes();
    spareCopies_.push_back(std::move(copy));
    copy.tex = nullptr;
    copy.made = false;
    trimSpareCopies(kSpareCopyBytes);
}

void SdlRenderer::trimSpareCopies(size_t bound) {
    size_t n = 0; // the oldest go first
    while (n < spareCopies_.size() && spareCopyBytes_ > bound) {
        SdlScaledCopy& old = spareCopies_[n++];
        spareCopyBytes_ -= old.spareBytes();
        if (old.tex) destroyTexture(old.tex);
    }
    spareCopies_.erase(spareCopies_.begin(), spareCopies_.begin() + std::ptrdiff_t(n));
}

void SdlRenderer::quad(SDL_Texture* tex, const SDL_FPoint c[4], float u0, float v0, float u1, float v1,
                       SDL_Color col, SdlTextureSlot* slot) {

    if (col.a == 0) return;
    // The software renderer blits upright rectangles far faster than it fills triangles.
    if (software_ && c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y) {
        flush();
        // Edges snapped to whole pixels, so neighbouring pieces (a sliced frame) meet without a seam.
        float left = std::round(std::min(c[0].x, c[3].x)), right = std::round(std::max(c[0].x, c[3].x));
        float top = std::round(std::min(c[1].y, c[0].y)), bottom = std::round(std::max(c[1].y, c[0].y));
        if (right <= left || bottom <= top) return;
        SDL_FRect dst{left, top, right - left, bottom - top};
        int flip = (c[3].x < c[0].x) != (u1 < u0) ? SDL_FLIP_HORIZONTAL : 0;
        if ((c[1].y > c[0].y) != (v1 < v0)) flip |= SDL_FLIP_VERTICAL;
        Op op;
        op.clipOn = clipOn_;
        op.clip = clip_;
        op.col = col;
        op.dst = dst;
        if (!tex) {
            // Opaque, a blended fill is a plain one (the same pixels, without the per-pixel blend).
            const bool opaque = col.a == 255 && blend_ == SDL_BLENDMODE_BLEND;
            settleFills();
            op.kind = OpKind::Fill;
            op.mode = opaque ? SDL_BLENDMODE_NONE : blend_;
            emit(op);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        float ua = std::min(u0, u1), ub = std::max(u0, u1), va = std::min(v0, v1), vb = std::max(v0, v1);
        SDL_Rect src{int(std::lround(ua * tw)), int(std::lround(va * th)), int(std::lround((ub - ua) * tw)),
                     int(std::lround((vb - va) * th))};
        if (src.w <= 0 || src.h <= 0) return;
        // An opaque picture at full alpha looks the same blended or not; unblended it is a plain copy.
        const SDL_BlendMode mode = slot && col.a == 255 && blend_ == SDL_BLENDMODE_BLEND &&
                                           (slot->opaque || (skipCovered_ && slot->opaqueIn(src)))
                                       ? SDL_BLENDMODE_NONE
                                       : blend_;
        const int dw = int(right - left), dh = int(bottom - top);
        if (mode == SDL_BLENDMODE_NONE) {
            SDL_Rect cover{int(left), int(top), dw, dh};
            if (clipOn_) SDL_IntersectRect(&cover, &clip_, &cover);
            settleFills(&cover);
        } else {
            settleFills();
        }
        const bool upright = slot && slot->hardEdged && !flip && col.a == 255;
        // Only where blending is exact either way (SDL rounds soft alpha a shade differently when it
        // scales), so the frame is the same pixel for pixel.
        if (slot && magnify_ && (slot->hardEdged || magnifySoft_) && col.a == 255 &&
            (dw != src.w || dh != src.h || flip)) {
            if (SdlScaledCopy* copy = magnified(*slot, src, dw, dh, flip)) {
                if (copy->direct && canWriteSoft(*slot, *copy, mode, col)) {
                    op.kind = OpKind::Soft;
                    op.slot = slot;
                    op.copy = int(copy - slot->scaled.data());
                    op.src = copy->src;
                    op.flip = copy->flip;
                    op.mode = mode;
                    op.tex = slot->tex;
                    emit(op);
                    ++stats_.copies;
                    ++stats_.magnifiedCopies;
                    ++stats_.softDirectCopies;
                    return;
                }
                // Unblended, only an all-opaque copy: every pixel written, as a plain copy writes it.
                const bool straight =
                    !copy->direct && !copy->px.empty() &&
                    (mode == SDL_BLENDMODE_BLEND || (mode == SDL_BLENDMODE_NONE && copy->opaque));
                if (straight && canWriteRuns(col)) {
                    op.kind = OpKind::Runs;
                    op.slot = slot;
                    op.copy = int(copy - slot->scaled.data());
                    op.src = copy->src;
                    op.flip = copy->flip;
                    op.tex = slot->tex;
                    emit(op);
                    ++stats_.copies;
                    ++stats_.magnifiedCopies;
                    ++stats_.directCopies;
                    return;
                }
                if (SDL_Texture* big = copyTexture(*slot, *copy)) {
                    op.kind = OpKind::Copy;
                    op.tex = big;
                    op.src = {0, 0, copy->w, copy->h};
                    op.mode = mode;
                    emit(op);
                    ++stats_.copies;
                    ++stats_.magnifiedCopies;
                    return;
                }
            }
        }
        // A hard-edged picture scaled this frame only (a breathing monster): sampled as SDL samples it, a
        // tint applied as SDL's blitters apply it (each channel times the tint, divided by 255). Copied
        // unblended (opaque where it is drawn), it has no clear pixel to leave: every one is written.
        if (upright && (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE) &&
            canWriteScaled(*slot, src, int(left), int(top), dw, dh)) {
            op.kind = OpKind::Scaled;
            op.slot = slot;
            op.tex = slot->tex;
            op.src = src;
            emit(op);
            ++stats_.copies;
            ++stats_.directCopies;
            return;
        }
        op.kind = OpKind::Copy;
        op.tex = tex;
        op.src = src;
        op.mode = mode;
        op.flip = flip;
        emit(op);
        ++stats_.copies;
        return;
    }
    // A turned picture into a known target: drawn here as SDL's triangles would draw it, a fraction of
    // the work (SDL's software triangles cost some 180 instructions a pixel).
    const SDL_Vertex corners[4] = {
        {c[0], col, {u0, v1}}, {c[1], col, {u0, v0}}, {c[2], col, {u1, v0}}, {c[3], col, {u1, v1}}};
    if (software_ && tex && slot && canWriteTurned(*slot, corners)) {
        flush();
        settleFills();
        Op op;
        op.kind = OpKind::Turned;
        op.tex = tex;
        op.slot = slot;
        op.mode = blend_;
        op.col = col;
        op.clipOn = clipOn_;
        op.clip = clip_;
        op.verts = 4;
        if (recording_) {
            op.firstVert = int(opVerts_.size());
            opVerts_.insert(opVerts_.end(), corners, corners + 4);
        } else {
            op.firstVert = -1;
            std::copy(corners, corners + 4, turned_);
        }
        emit(op);
        ++stats_.turnedHere;
        return;
    }
    if (tex != batchTex_ || verts_.size() + 4 > 16384) {
        flush();
        batchTex_ = tex;
    }
    int base = static_cast<int>(verts_.size());
    verts_.push_back({c[0], col, {u0, v1}});
    verts_.push_back({c[1], col, {u0, v0}});
    verts_.push_back({c[2], col, {u1, v0}});
    verts_.push_back({c[3], col, {u1, v1}});
    for (int k : {0, 1, 2, 0, 2, 3})
        indices_.push_back(base + k);
}

void SdlRenderer::triangles(SDL_Texture* tex, const SDL_Vertex* v, int n) {
    if (tex != batchTex_ || verts_.size() + n > 16384) {
        flush();
        batchTex_ = tex;
    }
    int base = static_cast<int>(verts_.size());
    for (int i = 0; i < n; ++i) {
        verts_.push_back(v[i]);
        indices_.push_back(base + i);
    }
}

SdlRenderer::Affine SdlRenderer::localToScreen(const Transform& t, const Camera* cam) const {
    Vector3 o = t.position();
    Quaternion q = t.rotation();
    Vector3 s = t.lossyScale();
    Vector3 x = q * Vector3{s.x, 0, 0};
    Vector3 y = q * Vector3{0, s.y, 0};
    // World → screen pixels (lower-left origin): identity for overlay canvases, the camera otherwise.
    float k = 1, ox = 0, oy = 0;
    if (cam) {
        Rect pr = cam->pixelRect();
        Vector3 cp = cam->transform().position();
        float wpp = cam->worldPerPixel();
        k = wpp > 0 ? 1 / wpp : 0;
        ox = pr.x + pr.width / 2 - cp.x * k;
        oy = pr.y + pr.height / 2 - cp.y * k;
    }
    float H = float(screenH_);
    Affine a;
    a.ax = k * x.x, a.bx = k * y.x, a.cx = k * o.x + ox;
    a.ay = -(k * x.y), a.by = -(k * y.y), a.cy = H - (k * o.y + oy);
    return a;
}

void SdlRenderer::draw(const RenderSystem::Frame& frame) {
    SDL_GetRendererOutputSize(r_, &screenW_, &screenH_);
    // The last frame's calls are not drawn again now: what they let go can go.
    if (retiring == &retired_) retiring = nullptr;
    for (SDL_Texture* t : retired_)
        SDL_DestroyTexture(t);
    retired_.clear();
    // Recorded, compared and drawn where it changed when the target keeps what was drawn into it.
    recording_ = compose_ && software_ && target_ && target_->w == screenW_ && target_->h == screenH_ &&
                 !SDL_MUSTLOCK(target_) && !SDL_GetRenderTarget(r_);
    if (recording_) {
        retiring = &retired_;
        damage_.begin(screenW_, screenH_);
        ops_.clear();
        opVerts_.clear();
        opIndices_.clear();
    } else {
        damage_.forget();
        lastTarget_ = nullptr;
    }
    if (++frame_ % 30 == 0) dropUnusedCopies();
    stats_ = {};
    drawing_ = &frame;
    frameTextRasterised_ = false;
    // The rows scaled writes sample into hold a target row: made once for the screen's width.
    if (software_ && scaledRow_.size() < size_t(screenW_)) {
        scaledRow_.resize(size_t(screenW_));
        scaledRuns_.resize(size_t(screenW_) + 1);
    }
    batchTex_ = nullptr;
    clipOn_ = false;
    sdlClipOn_ = false;
    SDL_RenderSetClipRect(r_, nullptr);
    blend_ = SDL_BLENDMODE_BLEND;
    // Letterbox bars and anything no camera covers stay black.
    fillCount_ = 0;
    SDL_Rect whole{0, 0, screenW_, screenH_};
    pendFill(whole, {0, 0, 0, 255});
    for (auto& pass : frame.cameras)
        drawCamera(frame, pass);
    for (auto& item : frame.overlay)
        drawUi(item, nullptr, whole);
    flush();
    settleFills();
    setClip(nullptr);
    if (recording_) {
        recording_ = false;
        const bool held = lastTarget_ == target_ && lastPixels_ == target_->pixels &&
                          lastFormat_ == target_->format->format && lastW_ == screenW_ && lastH_ == screenH_;
        damage_.settle(!held);
        replay(damage_.whole());
        lastTarget_ = target_;
        lastPixels_ = target_->pixels;
        lastFormat_ = target_->format->format;
        lastW_ = screenW_, lastH_ = screenH_;
        stats_.pieces = int(ops_.size());
        stats_.redrawn = damage_.share();
    }
    if (frame_ % 30 == 0) dropUnusedLayers();
    drawing_ = nullptr;
}

void SdlRenderer::emit(Op& op) {
    if (!recording_) {
        run(op, nullptr);
        return;
    }
    // Where it may write, and whether a cut draw writes what the whole one does there: fills, copies at
    // their own size and our own writes do; SDL's scaled and flipped blits and triangles do not.
    const SDL_Rect screen{0, 0, screenW_, screenH_};
    SDL_Rect reach = screen;
    switch (op.kind) {
    case OpKind::Clear:
        op.exact = true;
        break;
    case OpKind::Runs:
    case OpKind::Soft: {
        const SdlScaledCopy& c = op.slot->scaled[size_t(op.copy)];
        reach = {int(op.dst.x), int(op.dst.y), c.w, c.h};
        op.exact = true;
        break;
    }
    case OpKind::Geometry: {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < op.verts; ++i) {
            const SDL_FPoint& p = opVerts_[size_t(op.firstVert + i)].position;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        // A pixel's worth around, for how SDL rounds the edges.
        const float lo = -1e6f, hi = 1e6f;
        const int l = int(std::floor(std::clamp(x0, lo, hi))) - 1,
                  t = int(std::floor(std::clamp(y0, lo, hi))) - 1;
        const int r = int(std::ceil(std::clamp(x1, lo, hi))) + 1,
                  b = int(std::ceil(std::clamp(y1, lo, hi))) + 1;
        reach = {l, t, std::max(0, r - l), std::max(0, b - t)};
        op.exact = false;
        break;
    }
    case OpKind::Turned:
        reach = SdlQuadRaster::reach(&opVerts_[size_t(op.firstVert)]);
        op.exact = true;
        break;
    case OpKind::Copy:
        reach = {int(op.dst.x), int(op.dst.y), int(op.dst.w), int(op.dst.h)};
        op.exact = !op.flip && op.src.w == reach.w && op.src.h == reach.h && float(reach.x) == op.dst.x &&
                   float(reach.y) == op.dst.y && float(reach.w) == op.dst.w && float(reach.h) == op.dst.h;
        break;
    default: // fills, text pictures, scaled writes of our own
        reach = {int(std::floor(op.dst.x)), int(std::floor(op.dst.y)), int(std::ceil(op.dst.x + op.dst.w)),
                 int(std::ceil(op.dst.y + op.dst.h))};
        reach.w -= reach.x, reach.h -= reach.y;
        op.exact = true;
        break;
    }
    if (!SDL_IntersectRect(&reach, &screen, &op.bounds) ||
        (op.clipOn && !SDL_IntersectRect(&op.bounds, &op.clip, &op.bounds)))
        op.bounds = {0, 0, 0, 0};
    SdlDamage::Key k;
    k.content = serialOf(op.tex);
    k.kind = int32_t(op.kind);
    k.mode = int32_t(op.mode);
    k.flip = op.flip;
    k.clipOn = op.clipOn;
    auto put = [](int32_t* to, int a, int b, int c, int d) { to[0] = a, to[1] = b, to[2] = c, to[3] = d; };
    put(k.src, op.src.x, op.src.y, op.src.w, op.src.h);
    // The destination as drawn: whole pixels but for fills and triangles, compared by their bits.
    int32_t d[4];
    std::memcpy(d, &op.dst, sizeof d);
    put(k.dst, d[0], d[1], d[2], d[3]);
    if (op.clipOn) put(k.clip, op.clip.x, op.clip.y, op.clip.w, op.clip.h);
    k.color = Uint32(op.col.r) | Uint32(op.col.g) << 8 | Uint32(op.col.b) << 16 | Uint32(op.col.a) << 24;
    if (op.kind == OpKind::Geometry) {
        k.shape = SdlDamage::hashBytes(
            &opVerts_[size_t(op.firstVert)], size_t(op.verts) * sizeof(SDL_Vertex),
            SdlDamage::hashBytes(&opIndices_[size_t(op.firstIndex)], size_t(op.indices) * sizeof(int), 1));
        k.count = Uint32(op.verts) << 16 ^ Uint32(op.indices);
    } else if (op.kind == OpKind::Turned) {
        k.shape = SdlDamage::hashBytes(&opVerts_[size_t(op.firstVert)], 4 * sizeof(SDL_Vertex), 1);
        k.count = 4u << 16;
    }
    ops_.push_back(op);
    damage_.add(k, op.bounds, op.exact);
}

void SdlRenderer::run(const Op& op, const SDL_Rect* within) {
    bool on = op.clipOn;
    SDL_Rect c = op.clip;
    if (within) {
        if (!on)
            c = *within;
        else if (!SDL_IntersectRect(&c, within, &c))
            return;
        on = true;
    }
    switch (op.kind) {
    case OpKind::Clear:
        setSdlClip(on, c);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, op.col.r, op.col.g, op.col.b, op.col.a);
        if (on) // a clear ignores the clip
            SDL_RenderFillRect(r_, &c);
        else
            SDL_RenderClear(r_);
        break;
    case OpKind::Fill:
        setSdlClip(on, c);
        SDL_SetRenderDrawBlendMode(r_, op.mode);
        SDL_SetRenderDrawColor(r_, op.col.r, op.col.g, op.col.b, op.col.a);
        SDL_RenderFillRectF(r_, &op.dst);
        break;
    case OpKind::Copy:
        setSdlClip(on, c);
        copyTinted(r_, op.tex, &op.src, op.dst, op.mode, op.col, op.flip);
        break;
    case OpKind::Layer: {
        const SDL_Rect dst{int(op.dst.x), int(op.dst.y), int(op.dst.w), int(op.dst.h)};
        if (op.pixels && canBlendLayer()) {
            blendLayer(op.pixels, op.src.w, dst, on ? &c : nullptr);
            ++stats_.textLayersBlendedHere;
            break;
        }
        setSdlClip(on, c);
        SDL_RenderCopy(r_, op.tex, &op.src, &dst);
        break;
    }
    case OpKind::Runs:
        if (op.copy >= 0 && size_t(op.copy) < op.slot->scaled.size())
            writeRuns(op.slot->scaled[size_t(op.copy)], int(op.dst.x), int(op.dst.y), op.col,
                      on ? &c : nullptr);
        break;
    case OpKind::Soft:
        if (op.copy >= 0 && size_t(op.copy) < op.slot->scaled.size())
            writeSoft(*op.slot, op.slot->scaled[size_t(op.copy)], int(op.dst.x), int(op.dst.y), op.mode,
                      op.col, on ? &c : nullptr);
        break;
    case OpKind::Scaled:
        writeScaled(*op.slot, op.src, int(op.dst.x), int(op.dst.y), int(op.dst.w), int(op.dst.h), op.col,
                    on ? &c : nullptr);
        break;
    case OpKind::Turned:
        writeTurned(*op.slot, op.firstVert < 0 ? turned_ : &opVerts_[size_t(op.firstVert)], op.mode,
                    on ? &c : nullptr);
        break;
    case OpKind::Geometry:
        setSdlClip(on, c);
        if (op.tex) {
            SDL_SetTextureBlendMode(op.tex, op.mode);
            SDL_SetTextureColorMod(op.tex, 255, 255, 255); // the vertices carry the colour
            SDL_SetTextureAlphaMod(op.tex, 255);
        } else {
            SDL_SetRenderDrawBlendMode(r_, op.mode);
        }
        SDL_RenderGeometry(r_, op.tex, &opVerts_[size_t(op.firstVert)], op.verts,
                           &opIndices_[size_t(op.firstIndex)], op.indices);
        break;
    }
}

void SdlRenderer::replay(bool whole) {
    // Every call that meets the area, in order: cut to each of its rectangles, or, when a cut would not
    // draw the same pixels, whole (the area then holds all of it).
    const std::vector<SDL_Rect>& area = damage_.rects();
    for (const Op& op : ops_) {
        if (op.bounds.w <= 0 || op.bounds.h <= 0) continue;
        if (whole) {
            run(op, nullptr);
            continue;
        }
        if (!damage_.touches(op.bounds)) continue;
        if (!op.exact) {
            run(op, nullptr);
            continue;
        }
        const int left = op.bounds.x, right = op.bounds.x + op.bounds.w, top = op.bounds.y,
                  bottom = op.bounds.y + op.bounds.h;
        for (const SDL_Rect& d : area) {
            if (d.y >= bottom) break; // the area's rectangles come by their top edge
            // Both are non-empty: they meet where they overlap on both axes.
            if (d.y + d.h > top && d.x < right && d.x + d.w > left) run(op, &d);
        }
    }
    setSdlClip(false, SDL_Rect{});
}

void SdlRenderer::redrawLastFrame() {
    if (!target_ || ops_.empty()) return;
    replay(true);
    SDL_RenderFlush(r_);
}

void SdlRenderer::pendFill(const SDL_Rect& r, SDL_Color c) {
    if (!skipCovered_) {
        fills_[0] = {r, c};
        fillCount_ = 1;
        settleFills();
        return;
    }
    // A fill that covers an earlier one replaces it.
    int kept = 0;
    for (int i = 0; i < fillCount_; ++i) {
        SDL_Rect both;
        const bool hidden =
            SDL_IntersectRect(&fills_[i].rect, &r, &both) && SDL_RectEquals(&both, &fills_[i].rect);
        if (!hidden) fills_[kept++] = fills_[i];
    }
    fillCount_ = kept;
    if (fillCount_ == int(std::size(fills_))) settleFills();
    fills_[fillCount_++] = {r, c};
}

void SdlRenderer::settleFills(const SDL_Rect* opaqueCover) {
    if (fillCount_ == 0) return;
    for (int i = 0; i < fillCount_; ++i) {
        const PendingFill& f = fills_[i];
        SDL_Rect both;
        if (opaqueCover && skipCovered_ && SDL_IntersectRect(&f.rect, opaqueCover, &both) &&
            SDL_RectEquals(&both, &f.rect)) {
            ++stats_.fillsSkipped;
            continue;
        }
        Op op;
        // The whole target: a clear, cheaper than a fill on a GPU.
        op.kind = f.rect.x == 0 && f.rect.y == 0 && f.rect.w == screenW_ && f.rect.h == screenH_
                      ? OpKind::Clear
                      : OpKind::Fill;
        op.mode = SDL_BLENDMODE_NONE;
        op.col = f.color;
        op.dst = {float(f.rect.x), float(f.rect.y), float(f.rect.w), float(f.rect.h)};
        emit(op);
    }
    fillCount_ = 0;
}

// A frame that brings new characters (the first one, a window opening) would otherwise send the glyph
// atlas to the GPU once per text, each time with a few more glyphs; a GL driver may copy the whole
// texture for each. Rasterising every text of the frame first sends it once.
void SdlRenderer::rasteriseFrameText() {
    if (frameTextRasterised_ || !drawing_) return;
    frameTextRasterised_ = true;
    // The frame's characters, font by font in drawing order: first measured side by side (the layout
    // then finds them), then the laid-out glyphs rasterised side by side.
    std::vector<std::pair<Font*, std::vector<char32_t>>> work;
    auto each = [this](auto&& visit) {
        for (auto& pass : drawing_->cameras)
            for (auto& it : pass.items)
                if (it.graphic) visit(it.graphic);
        for (auto& list : drawing_->canvasLists)
            for (auto& ui : list.items)
                visit(ui.graphic);
        for (auto& ui : drawing_->overlay)
            visit(ui.graphic);
    };
    auto shown = [](Graphic* g) -> Text* {
        auto* t = dynamic_cast<Text*>(g);
        if (!t || !t->alive() || !t->isActiveAndEnabled() || t->getText().empty()) return nullptr;
        if (t->drawColor().a <= 0 || !t->font().ok()) return nullptr;
        return t;
    };
    auto listOf = [&work](Font* f) -> std::vector<char32_t>& {
        auto it = std::find_if(work.begin(), work.end(), [f](const auto& w) { return w.first == f; });
        if (it == work.end()) it = work.insert(work.end(), {f, {}});
        return it->second;
    };
    each([&](Graphic* g) {
        if (Text* t = shown(g)) {
            auto& list = listOf(&t->font());
            const std::string& s = t->getText();
            for (size_t i = 0; i < s.size();)
                if (char32_t cp = Font::nextCodepoint(s, i); cp != '\r' && cp != '\n') list.push_back(cp);
        }
    });
    Font::measureTogether(work);
    work.clear();
    each([&](Graphic* g) {
        if (Text* t = shown(g)) {
            auto& list = listOf(&t->font());
            for (auto& gl : t->glyphs())
                list.push_back(gl.codepoint);
        }
    });
    Font::rasteriseTogether(work);
}

void SdlRenderer::drawCamera(const RenderSystem::Frame& frame, const RenderSystem::CameraPass& pass) {
    Camera& cam = *pass.camera;
    Rect pr = cam.pixelRect();
    SDL_Rect clip{int(std::lround(pr.x)), int(std::lround(screenH_ - (pr.y + pr.height))),
                  int(std::lround(pr.width)), int(std::lround(pr.height))};
    flush();
    setClip(&clip);
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        SDL_Color c = sdlColor(cam.backgroundColor);
        c.a = 255;
        SDL_Rect onScreen;
        SDL_Rect whole{0, 0, screenW_, screenH_};
        if (SDL_IntersectRect(&clip, &whole, &onScreen)) pendFill(onScreen, c);
    }
    for (auto& it : pass.items) {
        if (it.renderer) {
            if (it.renderer->alive() && it.renderer->isActiveAndEnabled()) drawRenderer(*it.renderer, cam);
        } else if (it.graphic) {
            if (it.graphic->alive() && it.graphic->isActiveAndEnabled()) {
                setClip(&clip);
                drawGraphic(*it.graphic, &cam);
            }
        } else if (it.canvasList >= 0) {
            for (auto& ui : frame.canvasLists[it.canvasList].items)
                drawUi(ui, &cam, clip);
        }
    }
    flush();
}

void SdlRenderer::drawUi(const RenderSystem::UiItem& item, const Camera* cam, const SDL_Rect& baseClip) {
    Graphic* g = item.graphic;
    if (!g->alive() || !g->isActiveAndEnabled()) return;
    if (item.clipped) {
        // The mask's rectangle in SDL pixels, inside the base clip.
        int x0 = std::max(baseClip.x, int(std::floor(item.clip.x)));
        int y0 = std::max(baseClip.y, int(std::floor(screenH_ - (item.clip.y + item.clip.height))));
        int x1 = std::min(baseClip.x + baseClip.w, int(std::ceil(item.clip.x + item.clip.width)));
        int y1 = std::min(baseClip.y + baseClip.h, int(std::ceil(screenH_ - item.clip.y)));
        if (x1 <= x0 || y1 <= y0) return;
        SDL_Rect c{x0, y0, x1 - x0, y1 - y0};
        setClip(&c);
    } else {
        setClip(&baseClip);
    }
    drawGraphic(*g, cam);
}

void SdlRenderer::drawGraphic(Graphic& g, const Camera* cam) {
    setBlend(SDL_BLENDMODE_BLEND);
    Affine m = localToScreen(g.transform(), cam);
    if (auto* t = dynamic_cast<Text*>(&g))
        drawText(*t, m);
    else if (auto* im = dynamic_cast<Image*>(&g))
        drawImage(*im, m);
}

void SdlRenderer::drawImage(Image& im, const Affine& m) {
    Color col = im.drawColor();
    if (col.a <= 0) return;
    SDL_Color c = sdlColor(col);
    Rect r = im.transform().localRect();
    const auto& sp = im.activeSprite();
    SDL_Texture* tex = nullptr;
    UvRect uv;
    float texW = 1, texH = 1;
    SdlTextureSlot* slot = nullptr;
    if (sp && sp->texture) {
        tex = texture(sp->texture.get());
        if (tex) slot = static_cast<SdlTextureSlot*>(sp->texture->gpu);
        texW = float(sp->texture->width());
        texH = float(sp->texture->height());
        uv = spriteUv(*sp, int(texW), int(texH));
    }
    if (sp && im.preserveAspect && im.type != Image::Type::Sliced && sp->height() > 0 && r.height > 0) {
        float want = sp->width() / sp->height(), have = r.width / r.height;
        if (have > want) {
            float w = r.height * want;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            float h = r.width / want;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    auto emit = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        SDL_FPoint q[4] = {m.map(x0, y0), m.map(x0, y1), m.map(x1, y1), m.map(x1, y0)};
        quad(tex, q, u0, v0, u1, v1, c, slot);
    };
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    switch (im.type) {
    case Image::Type::Simple:
        emit(x0, y0, x1, y1, uv.u0, uv.v0, uv.u1, uv.v1);
        break;
    case Image::Type::Sliced: {
        if (!sp) {
            emit(x0, y0, x1, y1, uv.u0, uv.v0, uv.u1, uv.v1);
            break;
        }
        // Borders in sprite pixels, drawn one canvas unit a pixel at 100 pixels a unit; shrunk to fit.
        float unit = 100.0f / (sp->pixelsPerUnit > 0 ? sp->pixelsPerUnit : 100);
        float L = sp->border[0] * unit, B = sp->border[1] * unit, R = sp->border[2] * unit,
              T = sp->border[3] * unit;
        float fx = (L + R) > r.width && L + R > 0 ? r.width / (L + R) : 1;
        float fy = (B + T) > r.height && B + T > 0 ? r.height / (B + T) : 1;
        L *= fx, R *= fx, B *= fy, T *= fy;
        float xs[4] = {x0, x0 + L, x1 - R, x1};
        float ys[4] = {y0, y0 + B, y1 - T, y1};
        float us[4] = {uv.u0, uv.u0 + sp->border[0] / texW, uv.u1 - sp->border[2] / texW, uv.u1};
        float vs[4] = {uv.v1, uv.v1 - sp->border[1] / texH, uv.v0 + sp->border[3] / texH, uv.v0}; // by ys
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    emit(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j]);
        break;
    }
    case Image::Type::Filled: {
        float f = im.fillAmount();
        if (f <= 0) break;
        if (im.fillMethod == Image::FillMethod::Horizontal) {
            float du = uv.u1 - uv.u0;
            if (im.fillOrigin == Image::Right)
                emit(x1 - f * r.width, y0, x1, y1, uv.u1 - f * du, uv.v0, uv.u1, uv.v1);
            else
                emit(x0, y0, x0 + f * r.width, y1, uv.u0, uv.v0, uv.u0 + f * du, uv.v1);
        } else if (im.fillMethod == Image::FillMethod::Vertical) {
            float dv = uv.v1 - uv.v0;
            if (im.fillOrigin == Image::Top)
                emit(x0, y1 - f * r.height, x1, y1, uv.u0, uv.v0, uv.u1, uv.v0 + f * dv);
            else
                emit(x0, y0, x1, y0 + f * r.height, uv.u0, uv.v1 - f * dv, uv.u1, uv.v1);
        } else {
            // A pie from the centre, starting at the origin side and turning clockwise (or not).
            static const float startDeg[4] = {-90, 0, 90, 180};
            float a0 = startDeg[std::clamp(im.fillOrigin, 0, 3)] * kDeg2Rad;
            float sweep = f * 2 * kPi * (im.fillClockwise ? -1.0f : 1.0f);
            const int steps = std::max(2, int(std::ceil(f * 48)));
            float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = r.width / 2, hh = r.height / 2;
            auto edge = [&](float a, float& px, float& py) {
                float dx = std::cos(a), dy = std::sin(a);
                float s = 1e9f;
                if (std::fabs(dx) > 1e-6f) s = std::min(s, hw / std::fabs(dx));
                if (std::fabs(dy) > 1e-6f) s = std::min(s, hh / std::fabs(dy));
                px = cx + dx * s;
                py = cy + dy * s;
            };
            auto vert = [&](float px, float py) {
                float tu = r.width > 0 ? (px - x0) / r.width : 0,
                      tv = r.height > 0 ? (py - y0) / r.height : 0;
                return SDL_Vertex{
                    m.map(px, py), c, {uv.u0 + tu * (uv.u1 - uv.u0), uv.v1 - tv * (uv.v1 - uv.v0)}};
            };
            std::vector<SDL_Vertex> tri;
            tri.reserve(size_t(steps) * 3);
            float pxPrev, pyPrev;
            edge(a0, pxPrev, pyPrev);
            for (int i = 1; i <= steps; ++i) {
                float px, py;
                edge(a0 + sweep * float(i) / float(steps), px, py);
                tri.push_back(vert(cx, cy));
                tri.push_back(vert(pxPrev, pyPrev));
                tri.push_back(vert(px, py));
                pxPrev = px, pyPrev = py;
            }
            triangles(tex, tri.data(), static_cast<int>(tri.size()));
        }
        break;
    }
    }
}

void SdlRenderer::drawText(Text& t, const Affine& m) {
    Color col = t.drawColor();
    if (col.a <= 0 || t.getText().empty()) return;
    Font& f = t.font();
    if (!f.ok()) return;
    const auto& glyphs = t.glyphs();
    const int atlasBefore = f.atlasVersion();
    for (auto& g : glyphs)
        f.glyph(g.codepoint); // rasterise first, so the atlas is uploaded once
    if (f.atlasVersion() != atlasBefore) rasteriseFrameText();
    const bool outlined = t.outline && t.outlineWidth > 0;
    Color oc = t.outlineColor;
    oc.a *= col.a;
    if (software_ && textLayers_ &&
        drawTextLayer(t, m, sdlColor(col), outlined ? sdlColor(oc) : SDL_Color{0, 0, 0, 0}, t.outlineWidth))
        return;
    SDL_Texture* tex = atlas(f);
    if (!tex) return;
    SDL_Surface* a = f.atlas();
    const float aw = float(a->w), ah = float(a->h);
    const float descent = float(f.descent());
    auto pass = [&](float dx, float dy, SDL_Color c) {
        for (auto& g : glyphs) {
            const Font::GlyphInfo& gi = f.glyph(g.codepoint);
            if (gi.w == 0) continue;
            float baseline = g.box.y - descent;
            float x0 = g.box.x + float(gi.minX) + dx, top = baseline + float(gi.maxY) + dy;
            float x1 = x0 + float(gi.w), bottom = top - float(gi.h);
            SDL_FPoint q[4] = {m.map(x0, bottom), m.map(x0, top), m.map(x1, top), m.map(x1, bottom)};
            quad(tex, q, gi.atlasX / aw, gi.atlasY / ah, (gi.atlasX + gi.w) / aw, (gi.atlasY + gi.h) / ah, c);
        }
    };
    if (outlined) {
        SDL_Color o = sdlColor(oc);
        float w = t.outlineWidth;
        for (auto [dx, dy] : kOutlineOffsets)
            pass(dx * w, dy * w, o);
    }
    pass(0, 0, sdlColor(col));
}

bool SdlRenderer::drawTextLayer(Text& t, const Affine& m, SDL_Color fill, SDL_Color outline, float ow) {
    // Only upright, unflipped text: its glyphs would be blits one by one too (see quad), at the same
    // whole pixels as here, so the picture puts every glyph where the blits would.
    if (m.bx != 0 || m.ay != 0 || m.ax <= 0 || m.by >= 0) return false;
    Font& f = t.font();
    SDL_Surface* a = f.atlas();
    if (!a) return false;
    t.glyphs(); // laid out again first if it changed
    const TextLayer::Placed placed{t.layoutId(), f.atlasVersion(), {m.ax, m.bx, m.cx, m.ay, m.by, m.cy},
                                   ow,           outline.a > 0,    fill.a > 0};
    auto emitLayer = [&](TextLayer& layer) {
        settleFills();
        Op op;
        op.kind = OpKind::Layer;
        op.tex = layer.tex;
        op.pixels = layer.px.empty() ? nullptr : layer.px.data();
        op.src = {0, 0, layer.w, layer.h};
        op.dst = {float(layer.x), float(layer.y), float(layer.w), float(layer.h)};
        op.clipOn = clipOn_;
        op.clip = clip_;
        emit(op);
        ++stats_.textLayers;
        ++stats_.copies;
    };
    // Drawn as last frame (a number waiting, a label): its pieces are those its picture was made from.
    if (auto it = layers_.find(&t); it != layers_.end()) {
        TextLayer& layer = it->second;
        if (layer.placed == placed && layer.madeWith(&f, a, fill, outline)) {
            layer.lastFrame = frame_;
            emitLayer(layer);
            return true;
        }
    }
    const float descent = float(f.descent());
    pieces_.clear();
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    auto pass = [&](float dx, float dy, bool isFill) {
        for (auto& g : t.glyphs()) {
            const Font::GlyphInfo& gi = f.glyph(g.codepoint);
            if (gi.w == 0) continue;
            const float baseline = g.box.y - descent;
            const float gx0 = g.box.x + float(gi.minX) + dx, top = baseline + float(gi.maxY) + dy;
            const SDL_FPoint lt = m.map(gx0, top), rb = m.map(gx0 + float(gi.w), top - float(gi.h));
            const int l = int(std::round(lt.x)), r = int(std::round(rb.x));
            const int tp = int(std::round(lt.y)), b = int(std::round(rb.y));
            if (r <= l || b <= tp) continue;
            pieces_.push_back({{l, tp, r - l, b - tp}, {gi.atlasX, gi.atlasY, gi.w, gi.h}, isFill});
            x0 = std::min(x0, l), y0 = std::min(y0, tp), x1 = std::max(x1, r), y1 = std::max(y1, b);
        }
    };
    if (outline.a > 0)
        for (auto [dx, dy] : kOutlineOffsets)
            pass(dx * ow, dy * ow, false);
    if (fill.a > 0) pass(0, 0, true);
    if (pieces_.empty()) return true;
    const int w = x1 - x0, h = y1 - y0;
    if (w > 4096 || h > 4096) return false; // a page of text: not worth a picture
    for (auto& p : pieces_)
        p.dst.x -= x0, p.dst.y -= y0;

    TextLayer& layer = layerFor(t, w, h);
    layer.lastFrame = frame_;
    if (!layer.madeFrom(&f, a, w, h, fill, outline, pieces_)) {
        layer.font = &f;
        layer.atlas = a;
        layer.fill = fill;
        layer.outline = outline;
        layer.w = w;
        layer.h = h;
        layer.pieces.assign(pieces_.begin(), pieces_.end());
        if (!layer.tex || layer.texW < w || layer.texH < h) {
            if (layer.tex) destroyTexture(layer.tex);
            // Room to spare, so a number that grows a digit keeps its texture.
            layer.texW = std::max((w + 63) / 64 * 64, layer.texW);
            layer.texH = std::max((h + 15) / 16 * 16, layer.texH);
            layer.px.reserve(size_t(layer.texW) * size_t(layer.texH)); // a later text of this size fits
            layer.tex = SDL_CreateTexture(r_, texFormat_, SDL_TEXTUREACCESS_STATIC, layer.texW, layer.texH);
            ++stats_.texturesMade;
            if (!layer.tex) {
                Log::error(std::string("cannot make a texture: ") + SDL_GetError());
                layers_.erase(&t);
                return false;
            }
            SDL_SetTextureBlendMode(layer.tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(layer.tex, SDL_ScaleModeNearest);
        }
        if (shareTextLayer(layer))
            ++stats_.textLayersShared;
        else
            composeTextLayer(layer, a);
        ++stats_.textLayersMade;
    }
    layer.placed = placed;
    layer.x = x0, layer.y = y0;
    emitLayer(layer);
    return true;
}

void SdlRenderer::composeTextLayer(TextLayer& layer, SDL_Surface* atlas) {
    // The passes laid over each other as blending them onto the screen one by one would, but into a
    // clear picture: colour and alpha kept apart (premultiplied while adding up), so that drawing the
    // picture blended gives what the passes gave, up to rounding on the soft edge of a glyph.
    const int w = layer.w, h = layer.h;
    accum_.assign(size_t(w) * size_t(h) * 4, 0.0f);
    for (const TextPiece& p : layer.pieces) {
        const SDL_Color c = p.fill ? layer.fill : layer.outline;
        const float cr = c.r / 255.0f, cg = c.g / 255.0f, cb = c.b / 255.0f, ca = c.a / 255.0f;
        // Nearest sampling as SDL scales a blit: the source step in 16.16, starting half a step in.
        const int incx = (p.src.w << 16) / p.dst.w, incy = (p.src.h << 16) / p.dst.h;
        auto over = [&](const Uint8* px, float* out) {
            const float sa = px[3] / 255.0f * ca, keep = 1 - sa;
            out[0] = px[0] / 255.0f * cr * sa + out[0] * keep;
            out[1] = px[1] / 255.0f * cg * sa + out[1] * keep;
            out[2] = px[2] / 255.0f * cb * sa + out[2] * keep;
            out[3] = sa + out[3] * keep;
        };
        const bool ownSize = p.src.w == p.dst.w && p.src.h == p.dst.h; // a glyph at its own size: no steps
        int posy = incy / 2;
        for (int y = 0; y < p.dst.h; ++y, posy += incy) {
            const int sy = ownSize ? y : posy >> 16;
            const Uint8* row = static_cast<const Uint8*>(atlas->pixels) + (p.src.y + sy) * atlas->pitch;
            float* out = &accum_[(size_t(p.dst.y + y) * size_t(w) + size_t(p.dst.x)) * 4];
            if (ownSize) {
                const Uint8* px = row + p.src.x * 4;
                for (int x = 0; x < p.dst.w; ++x, px += 4, out += 4)
                    if (px[3] != 0) over(px, out);
                continue;
            }
            int posx = incx / 2;
            for (int x = 0; x < p.dst.w; ++x, posx += incx, out += 4) {
                const Uint8* px = row + (p.src.x + (posx >> 16)) * 4;
                if (px[3] != 0) over(px, out);
            }
        }
    }
    layerPixels_.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < layerPixels_.size(); ++i) {
        const float* px = &accum_[i * 4];
        Uint8 rgba[4] = {0, 0, 0, 0};
        if (px[3] > 0) {
            for (int k = 0; k < 3; ++k)
                rgba[k] = byte(px[k] / px[3]);
            rgba[3] = byte(px[3]);
        }
        std::memcpy(&layerPixels_[i], rgba, 4);
    }
    // Kept in the texture's order too, to be blended straight into a known target.
    layer.px.resize(size_t(w) * size_t(h));
    const SDL_Rect area{0, 0, w, h};
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, layerPixels_.data(), w * 4, texFormat_,
                          layer.px.data(), w * 4) != 0) {
        layer.px.clear(); // drawn by SDL from its texture
        updatePixels(layer.tex, &area, layerPixels_.data(), w * 4);
        return;
    }
    renewSerial(layer.tex);
    SDL_UpdateTexture(layer.tex, &area, layer.px.data(), w * 4);
}

bool SdlRenderer::shareTextLayer(TextLayer& layer) {
    // Pooled numbers show the same few values again and again (a soul hits for the same damage each
    // time): another text whose picture was made from the same glyphs, places and colours holds the
    // very pixels a composition would give.
    const size_t n = size_t(layer.w) * size_t(layer.h);
    for (const auto& [text, other] : layers_) {
        if (&other == &layer || other.px.size() != n ||
            !other.madeFrom(layer.font, layer.atlas, layer.w, layer.h, layer.fill, layer.outline,
                            layer.pieces))
            continue;
        layer.px.assign(other.px.begin(), other.px.end());
        renewSerial(layer.tex);
        const SDL_Rect area{0, 0, layer.w, layer.h};
        SDL_UpdateTexture(layer.tex, &area, layer.px.data(), layer.w * 4);
        return true;
    }
    return false;
}

void SdlRenderer::dropUnusedLayers() {
    // Pictures of texts not drawn for ten seconds are let go (a closed window, a number gone). Pooled
    // numbers come back within that and find their picture, so a battle makes none; the rest wait as
    // spares for the next new text.
    for (auto it = layers_.begin(); it != layers_.end();) {
        auto here = it++;
        if (here->second.lastFrame >= frame_ - 600) continue;
        if (spareLayers_.size() == kMaxSpares || !here->second.tex) {
            if (here->second.tex) destroyTexture(here->second.tex);
            layers_.erase(here);
            continue;
        }
        const TextLayer& l = here->second;
        spareLayerBytes_ += l.bytes();
        spareLayers_.push_back(layers_.extract(here));
    }
    // The oldest go first.
    size_t n = 0;
    while (n < spareLayers_.size() && spareLayerBytes_ > kSpareLayerBytes) {
        TextLayer& l = spareLayers_[n++].mapped();
        spareLayerBytes_ -= l.bytes();
        destroyTexture(l.tex);
    }
    spareLayers_.erase(spareLayers_.begin(), spareLayers_.begin() + std::ptrdiff_t(n));
}

SdlRenderer::TextLayer& SdlRenderer::layerFor(const Text& t, int w, int h) {
    if (auto it = layers_.find(&t); it != layers_.end()) return it->second;
    if (spareLayers_.empty()) return layers_[&t];
    // The smallest spare texture that holds the text; failing that the smallest, made again larger.
    size_t best = 0;
    bool fits = false;
    size_t bestArea = SIZE_MAX;
    for (size_t i = 0; i < spareLayers_.size(); ++i) {
        const TextLayer& l = spareLayers_[i].mapped();
        const bool f = l.texW >= w && l.texH >= h;
        const size_t area = size_t(l.texW) * size_t(l.texH);
        if ((f && !fits) || (f == fits && area < bestArea)) best = i, fits = f, bestArea = area;
    }
    LayerMap::node_type node = std::move(spareLayers_[best]);
    spareLayers_.erase(spareLayers_.begin() + std::ptrdiff_t(best));
    TextLayer& l = node.mapped();
    spareLayerBytes_ -= l.bytes();
    l.font = nullptr; // drawn afresh
    l.placed = {};
    l.atlas = nullptr;
    node.key() = &t;
    return layers_.insert(std::move(node)).position->second;
}

void SdlRenderer::drawRenderer(Renderer& r, const Camera& cam) {
    const Material* mat = r.drawMaterial();
    Color tint = mat && mat->HasColor(Material::colorId()) ? mat->color() : Color::white();
    setBlend(mat && mat->blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    const MaterialPropertyBlock& block = r.propertyBlock();
    std::shared_ptr<Texture> overrideTex = block.GetTexture(Material::mainTexId());

    if (auto* sr = dynamic_cast<SpriteRenderer*>(&r)) {
        const auto& sp = sr->sprite;
        Texture* tex = overrideTex ? overrideTex.get() : (sp ? sp->texture.get() : nullptr);
        if (!tex) return;
        SDL_Texture* st = texture(tex);
        if (!st) return;
        Rect lr = sr->localRect();
        UvRect uv;
        if (sp && sp->texture) uv = spriteUv(*sp, sp->texture->width(), sp->texture->height());
        if (!sp)
            lr = {-tex->width() / 200.0f, -tex->height() / 200.0f, tex->width() / 100.0f,
                  tex->height() / 100.0f};
        if (sr->flipX) std::swap(uv.u0, uv.u1);
        if (sr->flipY) std::swap(uv.v0, uv.v1);
        Affine m = localToScreen(r.transform(), &cam);
        SDL_FPoint q[4] = {m.map(lr.x, lr.y), m.map(lr.x, lr.y + lr.height),
                           m.map(lr.x + lr.width, lr.y + lr.height), m.map(lr.x + lr.width, lr.y)};
        quad(st, q, uv.u0, uv.v0, uv.u1, uv.v1, sdlColor(mul(sr->color(), tint)),
             static_cast<SdlTextureSlot*>(tex->gpu));
        return;
    }

    auto worldToSdl = [&](Vector3 w) {
        Vector3 s = cam.WorldToScreenPoint(w);
        return SDL_FPoint{s.x, float(screenH_) - s.y};
    };

    if (auto* mr = dynamic_cast<MeshRenderer*>(&r)) {
        const Mesh* mesh = mr->mesh();
        if (!mesh || mesh->triangles.size() < 3) return;
        std::shared_ptr<Texture> t = overrideTex ? overrideTex : (mat ? mat->mainTexture() : nullptr);
        SDL_Texture* st = texture(t.get());
        Vector2 off = mat ? mat->mainTextureOffset() : Vector2{0, 0};
        Vector2 sc = mat ? mat->mainTextureScale() : Vector2{1, 1};
        const Transform& tr = r.transform();
        Vector3 o = tr.position();
        Quaternion q = tr.rotation();
        Vector3 s = tr.lossyScale();
        static std::vector<SDL_Vertex> out;
        out.clear();
        const int n = mesh->vertexCount();
        for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
            for (int k = 0; k < 3; ++k) {
                int vi = mesh->triangles[i + k];
                if (vi < 0 || vi >= n) {
                    out.resize(out.size() - size_t(k));
                    break;
                }
                Vector3 w = o + q * Vector3::Scale(s, mesh->vertices[vi]);
                Vector2 uv = vi < int(mesh->uv.size()) ? mesh->uv[vi] : Vector2{0, 0};
                Color vc = vi < int(mesh->colors.size()) ? mesh->colors[vi] : Color::white();
                out.push_back({worldToSdl(w),
                               sdlColor(mul(vc, tint)),
                               {uv.x * sc.x + off.x, 1 - (uv.y * sc.y + off.y)}});
            }
        }
        triangles(st, out.data(), static_cast<int>(out.size()));
        return;
    }

    if (auto* ps = dynamic_cast<ParticleSystem*>(&r)) {
        if (ps->particleCount() == 0) return;
        SDL_Texture* st = nullptr;
        UvRect uv;
        if (ps->sprite && ps->sprite->texture) {
            st = texture(ps->sprite->texture.get());
            uv = spriteUv(*ps->sprite, ps->sprite->texture->width(), ps->sprite->texture->height());
        } else if (auto t = overrideTex ? overrideTex : (mat ? mat->mainTexture() : nullptr)) {
            st = texture(t.get());
            Vector2 off = mat ? mat->mainTextureOffset() : Vector2{0, 0};
            Vector2 sc = mat ? mat->mainTextureScale() : Vector2{1, 1};
            uv = {off.x, 1 - (off.y + sc.y), off.x + sc.x, 1 - off.y};
        }
        Vector3 ls = ps->transform().lossyScale();
        float scale = std::max(std::fabs(ls.x), std::fabs(ls.y));
        float k = cam.worldPerPixel() > 0 ? 1 / cam.worldPerPixel() : 0;
        for (auto& p : ps->particles()) {
            float half = p.size * ps->sizeOverLifetime.Evaluate(p.age / p.lifetime) * scale * 0.5f * k;
            if (half <= 0) continue;
            SDL_FPoint c = worldToSdl(ps->worldPosition(p));
            float cs = std::cos(p.rotation * kDeg2Rad), sn = std::sin(p.rotation * kDeg2Rad);
            auto corner = [&](float x, float y) { // world-turned, then y flipped for the screen
                return SDL_FPoint{c.x + (x * cs - y * sn) * half, c.y - (x * sn + y * cs) * half};
            };
            SDL_FPoint q[4] = {corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)};
            quad(st, q, uv.u0, uv.v0, uv.u1, uv.v1, sdlColor(mul(p.color, tint)));
        }
    }
}

SDL_Surface* SdlRenderer::readPixels() {
    flush();
    settleFills();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        Log::error(std::string("cannot read the screen: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}
