#include "platform/backend/SdlRenderer.h"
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
#include <cmath>

// The GPU copy kept in a Texture's or Font's slot. Textures belong to one SDL renderer; a copy made by a
// renderer that is gone is never freed twice and is made again by the next one.
struct SdlTextureSlot {
    SDL_Texture* tex = nullptr;
    int gen = 0;
    int w = 0, h = 0;
    SDL_Surface* pixels = nullptr; // the picture's own surface (owned by it), for magnified copies
    bool opaque = false;           // every pixel fully opaque: drawn without blending, the same picture
    bool hardEdged = false;        // every pixel fully opaque or fully clear (pixel art)
    // Copies magnified (and flipped) to the size they are drawn at, for the software renderer.
    struct Scaled {
        SDL_Rect src;
        int w, h, flip;
        SDL_Texture* tex; // null: asked for once, made when asked again
        int lastFrame;
    };
    std::vector<Scaled> scaled;
};

namespace {
using Gpu = SdlTextureSlot;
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
        if (sc.tex) {
            if (destroy) SDL_DestroyTexture(sc.tex);
            scaledBytes -= size_t(sc.w) * size_t(sc.h) * 4;
        }
    g->scaled.clear();
    std::erase(withScaled(), g);
}

void releaseGpu(void* p) {
    auto* g = static_cast<Gpu*>(p);
    const bool alive = g->gen == aliveGeneration;
    dropScaled(g, alive);
    if (g->tex && alive) SDL_DestroyTexture(g->tex);
    delete g;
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
SDL_Color sdlColor(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}
Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Gets (or remakes) the GPU copy of a surface held in a slot.
SDL_Texture* upload(SDL_Renderer* r, int gen, void*& slot, void (*&release)(void*), int& slotVersion,
                    int version, SDL_Surface* s, int& uploads) {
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
        SDL_DestroyTexture(g->tex);
        g->tex = nullptr;
    }
    if (!g->tex) {
        g->tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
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
        SDL_UpdateTexture(g->tex, nullptr, rgba->pixels, rgba->pitch);
        readAlpha(rgba, g->opaque, g->hardEdged);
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
} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : r_(renderer), generation_(++lastGeneration) {
    aliveGeneration = generation_;
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    verts_.reserve(8192);
    indices_.reserve(12288);
}

SdlRenderer::~SdlRenderer() {
    if (aliveGeneration == generation_) aliveGeneration = 0;
}

SDL_Texture* SdlRenderer::texture(Texture* t) {
    if (!t) return nullptr;
    SDL_Surface* s = t->surface();
    return upload(r_, generation_, t->gpu, t->gpuRelease, t->gpuVersion, t->version, s, stats_.uploads);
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
            SDL_UpdateTexture(g->tex, &rows, static_cast<const Uint8*>(s->pixels) + top * s->pitch, s->pitch);
            ++stats_.uploads;
        }
        f.gpuVersion = f.atlasVersion();
        return g->tex;
    }
    return upload(r_, generation_, f.gpu, f.gpuRelease, f.gpuVersion, f.atlasVersion(), s, stats_.uploads);
}

void SdlRenderer::flush() {
    if (indices_.empty()) return;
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
    SDL_RenderSetClipRect(r_, on ? &clip_ : nullptr);
}

void SdlRenderer::setBlend(SDL_BlendMode b) {
    if (b == blend_) return;
    flush();
    blend_ = b;
}

SDL_Texture* SdlRenderer::magnified(SdlTextureSlot& g, const SDL_Rect& src, int w, int h, int flip) {
    // A picture drawn at another size costs the software renderer a scaling pass over every pixel, each
    // frame; drawn from a copy already at that size it is one plain blit. Nearest sampling either way.
    // Sizes met in one frame only (a scale tween) are not worth a copy.
    constexpr size_t kBudget = size_t(160) << 20;
    if (!g.pixels || g.gen != generation_ || w <= 0 || h <= 0) return nullptr;
    SdlTextureSlot::Scaled* entry = nullptr;
    for (auto& sc : g.scaled)
        if (sc.w == w && sc.h == h && sc.flip == flip && sc.src.x == src.x && sc.src.y == src.y &&
            sc.src.w == src.w && sc.src.h == src.h) {
            entry = &sc;
            break;
        }
    if (!entry) {
        if (g.scaled.empty()) withScaled().push_back(&g);
        g.scaled.push_back({src, w, h, flip, nullptr, frame_});
        return nullptr;
    }
    const int seen = entry->lastFrame;
    entry->lastFrame = frame_;
    if (entry->tex || seen < frame_ - 1) return entry->tex;
    const size_t bytes = size_t(w) * size_t(h) * 4;
    if (scaledBytes + bytes > kBudget) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    SDL_BlendMode was = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(g.pixels, &was);
    SDL_SetSurfaceBlendMode(g.pixels, SDL_BLENDMODE_NONE);
    SDL_Rect from = src;
    const bool ok = SDL_BlitScaled(g.pixels, &from, out, nullptr) == 0;
    SDL_SetSurfaceBlendMode(g.pixels, was);
    if (ok && (flip & SDL_FLIP_HORIZONTAL))
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
            std::reverse(row, row + w);
        }
    if (ok && (flip & SDL_FLIP_VERTICAL))
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(static_cast<Uint8*>(out->pixels) + y * out->pitch,
                             static_cast<Uint8*>(out->pixels) + y * out->pitch + w * 4,
                             static_cast<Uint8*>(out->pixels) + (h - 1 - y) * out->pitch);
    SDL_Texture* t =
        ok ? SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h) : nullptr;
    if (t) {
        SDL_UpdateTexture(t, nullptr, out->pixels, out->pitch);
        entry->tex = t;
        scaledBytes += bytes;
    }
    SDL_FreeSurface(out);
    return t;
}

void SdlRenderer::dropUnusedCopies() {
    // Copies not drawn for half a second are let go (a window that closed, a sprite that changed size).
    for (size_t i = withScaled().size(); i-- > 0;) {
        Gpu* g = withScaled()[i];
        if (g->gen != generation_) continue;
        std::erase_if(g->scaled, [this](const SdlTextureSlot::Scaled& sc) {
            if (sc.lastFrame >= frame_ - 30) return false;
            if (sc.tex) {
                SDL_DestroyTexture(sc.tex);
                scaledBytes -= size_t(sc.w) * size_t(sc.h) * 4;
            }
            return true;
        });
        if (g->scaled.empty()) withScaled().erase(withScaled().begin() + std::ptrdiff_t(i));
    }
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
        if (!tex) {
            SDL_SetRenderDrawBlendMode(r_, blend_);
            SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(r_, &dst);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        float ua = std::min(u0, u1), ub = std::max(u0, u1), va = std::min(v0, v1), vb = std::max(v0, v1);
        SDL_Rect src{int(std::lround(ua * tw)), int(std::lround(va * th)), int(std::lround((ub - ua) * tw)),
                     int(std::lround((vb - va) * th))};
        if (src.w <= 0 || src.h <= 0) return;
        // An opaque picture at full alpha looks the same blended or not; unblended it is a plain copy.
        const SDL_BlendMode mode = slot && slot->opaque && col.a == 255 && blend_ == SDL_BLENDMODE_BLEND
                                       ? SDL_BLENDMODE_NONE
                                       : blend_;
        const int dw = int(right - left), dh = int(bottom - top);
        // Only where blending is exact either way (SDL rounds soft alpha a shade differently when it
        // scales), so the frame is the same pixel for pixel.
        if (slot && magnify_ && slot->hardEdged && col.a == 255 && (dw != src.w || dh != src.h || flip)) {
            if (SDL_Texture* big = magnified(*slot, src, dw, dh, flip)) {
                SDL_SetTextureBlendMode(big, mode);
                SDL_SetTextureColorMod(big, col.r, col.g, col.b);
                SDL_SetTextureAlphaMod(big, col.a);
                SDL_RenderCopyF(r_, big, nullptr, &dst);
                ++stats_.copies;
                ++stats_.magnifiedCopies;
                return;
            }
        }
        SDL_SetTextureBlendMode(tex, mode);
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        if (flip)
            SDL_RenderCopyExF(r_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        else
            SDL_RenderCopyF(r_, tex, &src, &dst);
        ++stats_.copies;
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
    if (++frame_ % 30 == 0) dropUnusedCopies();
    stats_ = {};
    drawing_ = &frame;
    frameTextRasterised_ = false;
    batchTex_ = nullptr;
    setClip(nullptr);
    blend_ = SDL_BLENDMODE_BLEND;
    // Letterbox bars and anything no camera covers stay black.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    for (auto& pass : frame.cameras)
        drawCamera(frame, pass);
    SDL_Rect whole{0, 0, screenW_, screenH_};
    for (auto& item : frame.overlay)
        drawUi(item, nullptr, whole);
    flush();
    setClip(nullptr);
    drawing_ = nullptr;
}

// A frame that brings new characters (the first one, a window opening) would otherwise send the glyph
// atlas to the GPU once per text, each time with a few more glyphs; a GL driver may copy the whole
// texture for each. Rasterising every text of the frame first sends it once.
void SdlRenderer::rasteriseFrameText() {
    if (frameTextRasterised_ || !drawing_) return;
    frameTextRasterised_ = true;
    auto visit = [](Graphic* g) {
        auto* t = dynamic_cast<Text*>(g);
        if (!t || !t->alive() || !t->isActiveAndEnabled() || t->getText().empty()) return;
        if (t->drawColor().a <= 0 || !t->font().ok()) return;
        Font& f = t->font();
        for (auto& gl : t->glyphs())
            f.glyph(gl.codepoint);
    };
    for (auto& pass : drawing_->cameras)
        for (auto& it : pass.items)
            if (it.graphic) visit(it.graphic);
    for (auto& list : drawing_->canvasLists)
        for (auto& ui : list.items)
            visit(ui.graphic);
    for (auto& ui : drawing_->overlay)
        visit(ui.graphic);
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
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(r_, &clip);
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
    if (t.outline && t.outlineWidth > 0) {
        Color oc = t.outlineColor;
        oc.a *= col.a;
        SDL_Color o = sdlColor(oc);
        float w = t.outlineWidth;
        for (auto [dx, dy] :
             {std::pair{-w, 0.0f}, {w, 0.0f}, {0.0f, -w}, {0.0f, w}, {-w, -w}, {w, -w}, {-w, w}, {w, w}})
            pass(dx, dy, o);
    }
    pass(0, 0, sdlColor(col));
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
