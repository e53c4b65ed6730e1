#pragma once
#include "platform/backend/SdlDamage.h"
#include "platform/core/Math.h"
#include "platform/render/RenderSystem.h"
#include <SDL.h>
#include <unordered_map>
#include <vector>

class Font;
class Graphic;
class Image;
class Text;
class Texture;
class Transform;
class Camera;
class Renderer;
struct Sprite;
struct SdlTextureSlot;
struct SdlScaledCopy;

// Draws a frame's lists with an SDL renderer. Every picture becomes textured triangles; consecutive ones
// with the same texture, blend and clip go out as one SDL_RenderGeometry call. GPU copies of pictures
// and glyph atlases are made on first use and remade when their pixels change.
class SdlRenderer {
public:
    // Frames a hard-edged picture written straight into the target must be drawn at one size before a
    // copy at that size is made; breaks of up to kCopyGapFrames (an animation's other frames showing)
    // do not start the count again.
    static constexpr int kSteadyFramesBeforeACopy = 120;
    static constexpr int kCopyGapFrames = 60;
    // The largest picture (in pixels drawn) whose frames count across such breaks: a character at three
    // times its size.
    static constexpr size_t kCycledCopyPixels = 128 * 96;
    // The largest soft copy (a glow, a ball) whose pixels are kept once its size has stayed; a larger one
    // (an effect across the screen) is sampled from its picture at each draw.
    static constexpr size_t kKeptSoftPixels = 128 * 128;
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* sdl() const { return r_; }
    // Upright rectangles as blits (the default on the software renderer) or as triangles like the rest.
    void setRectBlits(bool on) { software_ = on; }
    // Blits of pictures drawn at another size than their own come from copies kept at that size (on by
    // default; the same pixels, a fraction of the work on the software renderer).
    void setMagnifiedCopies(bool on) { magnify_ = on; }
    // Pictures with soft alpha (glows, shadows) also drawn from copies kept at their size: SDL rounds a
    // blend a shade differently when it scales, so an edge pixel may differ by one step (on by default).
    void setSoftMagnifiedCopies(bool on) { magnifySoft_ = on; }
    // Each text drawn from one picture of it, outline included, made again only when what it shows
    // changes, instead of glyph by glyph and pass by pass (on by default, software renderer only).
    void setTextLayers(bool on) { textLayers_ = on; }
    // Pictures opaque where they are drawn are copied unblended, and a clear or a camera's background is
    // left out when the first picture drawn over it hides all of it: the same pixels (on by default).
    void setOpaqueShortCuts(bool on) { skipCovered_ = on; }
    // The channel order textures are made in (RGBA32 or ARGB8888; by default the window's order on the
    // software renderer, RGBA32 otherwise). Set before the first draw.
    void setTextureFormat(Uint32 format) { texFormat_ = format; }
    // The surface the software renderer draws into, when the caller knows it (a software renderer made
    // on a surface, a window's surface): hard-edged copies are then written into it directly.
    void setTargetSurface(SDL_Surface* s) { target_ = s; }
    // With a target surface that keeps its pixels from one frame to the next (a window's surface, a
    // surface of the caller's), only what changed since the last frame is drawn again (on by default).
    void setCompositing(bool on) { compose_ = on; }
    // The next frame is drawn whole: something else touched the target (a window shown again).
    void redrawWhole() { damage_.forget(); }
    // Draws the last frame again from its pieces, whole, into the target surface: what the frame would
    // have been drawn as without the compositor (to check it against).
    void redrawLastFrame();
    // Draws the whole frame into the back buffer (screen size = the renderer's output size).
    void draw(const RenderSystem::Frame& frame);
    // The back buffer as an RGBA surface (the caller owns it); null on failure.
    SDL_Surface* readPixels();

    struct Stats {
        int geometryCalls = 0;
        int triangles = 0;
        int uploads = 0;
        int copies = 0;                // upright rectangles blitted directly (software renderer)
        int magnifiedCopies = 0;       // of which from a copy kept at the size drawn
        int textLayers = 0;            // texts drawn from their picture
        int textLayersMade = 0;        // of which (re)made this frame
        int textLayersShared = 0;      // of which copied from another text's picture of the same look
        int textLayersBlendedHere = 0; // text pictures (or their parts) blended here, not by an SDL blit
        int fillsSkipped = 0;          // clears and backgrounds hidden by what was drawn over them
        int directCopies = 0;          // hard-edged copies written straight into the target surface
        int softDirectCopies = 0;      // soft copies written straight in (no texture)
        int softBlendedHere = 0;       // of which blended here (a plain blend), not by an SDL blit
        int softFromKeptPixels = 0;    // of which drawn from pixels kept at their size, not sampled
        int turnedHere = 0;            // turned pictures drawn here, not by SDL's triangles
        int texturesMade = 0;          // for copies and text pictures, when no spare one held them
        int pieces = 0;                // what the frame drew, piece by piece, as the compositor compares it
        double redrawn = 1;            // the share of the screen drawn again (1: the whole frame)
    };
    const Stats& stats() const { return stats_; }

private:
    // One piece of a text's picture: a glyph of the atlas drawn by one pass (outline or fill), in pixels.
    struct TextPiece {
        SDL_Rect dst, src;
        bool fill;
        bool operator==(const TextPiece& o) const {
            return fill == o.fill && SDL_RectEquals(&dst, &o.dst) && SDL_RectEquals(&src, &o.src);
        }
    };
    // A text drawn once into a picture of its own, and what it was drawn from.
    struct TextLayer {
        const Font* font = nullptr;
        const SDL_Surface* atlas = nullptr;
        SDL_Color fill{}, outline{};
        std::vector<TextPiece> pieces; // relative to the picture's top-left corner
        int w = 0, h = 0;
        SDL_Texture* tex = nullptr;
        int texW = 0, texH = 0;
        int lastFrame = 0;
        // The picture's w × h pixels in the texture's order, blended straight into a known target.
        std::vector<Uint32> px;
        // What its pieces were last worked out from, and where the picture went: a text drawn again
        // from the same layout, at the same place, with the same font and atlas (madeWith), has the
        // same pieces.
        struct Placed {
            uint64_t layout = 0;
            int atlasVersion = -1;
            float m[6] = {};
            float outlineWidth = 0;
            bool outline = false, fill = false;
            bool operator==(const Placed&) const = default;
        };
        Placed placed;
        int x = 0, y = 0;
        size_t bytes() const { return size_t(texW) * size_t(texH) * 4 + px.capacity() * sizeof(Uint32); }
        // Whether its picture was made from these: then it holds the very pixels they compose to.
        bool madeFrom(const Font* f, const SDL_Surface* a, int pw, int ph, SDL_Color in, SDL_Color around,
                      const std::vector<TextPiece>& ps) const {
            return madeWith(f, a, in, around) && w == pw && h == ph && pieces == ps;
        }
        // Whether its picture was made with this font, atlas and colours.
        bool madeWith(const Font* f, const SDL_Surface* a, SDL_Color in, SDL_Color around) const {
            auto same = [](SDL_Color x, SDL_Color y) {
                return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
            };
            return tex && font == f && atlas == a && same(fill, in) && same(outline, around);
        }
    };

    // Maps a local point of the element being drawn to SDL pixels (top-left origin).
    struct Affine {
        float ax, bx, cx; // x' = ax*x + bx*y + cx
        float ay, by, cy;
        SDL_FPoint map(float x, float y) const { return {ax * x + bx * y + cx, ay * x + by * y + cy}; }
    };

    // One drawing call of the frame, kept so it can be drawn again cut to the area that changed.
    enum class OpKind : int32_t { Clear, Fill, Copy, Runs, Scaled, Layer, Geometry, Soft, Turned };
    struct Op {
        OpKind kind = OpKind::Fill;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        int flip = 0;
        SDL_Color col{255, 255, 255, 255};
        bool clipOn = false;
        SDL_Rect clip{};
        SDL_Texture* tex = nullptr;     // Copy, Layer, Geometry
        const Uint32* pixels = nullptr; // Layer: its picture's pixels, src.w a row (null: SDL blits it)
        SdlTextureSlot* slot = nullptr; // Runs, Soft (with its copy's place in the slot), Scaled
        int copy = -1;
        SDL_Rect src{};
        SDL_FRect dst{};
        int firstVert = 0, verts = 0, firstIndex = 0,
            indices = 0; // Geometry, Turned (4 corners; -1: turned_)
        SDL_Rect bounds{};
        bool exact = true;
    };
    // Draws now, or keeps for the compositor when the frame is recorded.
    void emit(Op& op);
    // Draws one kept call, cut to `within` too when given.
    void run(const Op& op, const SDL_Rect* within);
    void replay(bool whole);
    void setSdlClip(bool on, const SDL_Rect& c);
    void retireLater();

    void drawCamera(const RenderSystem::Frame& frame, const RenderSystem::CameraPass& pass);
    void drawUi(const RenderSystem::UiItem& item, const Camera* cam, const SDL_Rect& baseClip);
    void drawGraphic(Graphic& g, const Camera* cam);
    void drawImage(Image& im, const Affine& m);
    void drawText(Text& t, const Affine& m);
    bool drawTextLayer(Text& t, const Affine& m, SDL_Color fill, SDL_Color outline, float outlineWidth);
    void composeTextLayer(TextLayer& layer, SDL_Surface* atlas);
    bool shareTextLayer(TextLayer& layer);
    // Clears wait until something is drawn: a blit that hides them all drops them.
    void pendFill(const SDL_Rect& r, SDL_Color c);
    void settleFills(const SDL_Rect* opaqueCover = nullptr);
    void rasteriseFrameText();
    void drawRenderer(Renderer& r, const Camera& cam);

    Affine localToScreen(const Transform& t, const Camera* cam) const;
    SDL_Texture* texture(Texture* t);
    SDL_Texture* atlas(Font& f);
    void setClip(const SDL_Rect* clip);
    void setBlend(SDL_BlendMode b);
    // Adds a quad: corners in SDL pixels (lower-left, upper-left, upper-right, lower-right) with texture
    // coordinates u0..u1, v0 (top) .. v1 (bottom).
    void quad(SDL_Texture* tex, const SDL_FPoint c[4], float u0, float v0, float u1, float v1, SDL_Color col,
              SdlTextureSlot* slot = nullptr);
    SdlScaledCopy* magnified(SdlTextureSlot& slot, const SDL_Rect& src, int w, int h, int flip);
    SDL_Surface* scaledPicture(const SdlTextureSlot& slot, const SDL_Rect& src, int w, int h, int flip);
    SDL_Texture* copyTexture(const SdlTextureSlot& slot, SdlScaledCopy& copy);
    SDL_Texture* scaledTexture(const SdlTextureSlot& slot, SdlScaledCopy& copy);
    // The texture that holds a copy, a spare one first; its bytes are counted against the copies' budget.
    SDL_Texture* holdCopyTexture(SdlScaledCopy& copy);
    static size_t copyTextureBytes(const SdlScaledCopy& copy);
    void takeSpareLists(SdlScaledCopy& copy, size_t px, size_t rows, size_t runs);
    void keepSpareLists(SdlScaledCopy&& copy);
    SDL_Texture* spareTexture(int w, int h, int& texW, int& texH);
    void reserveSpareLists();
    // Whether a copy can be written straight into the target (and how), then the writes themselves, cut
    // to `clip` when given: a cut write puts every pixel where the whole one does.
    bool canWriteRuns(SDL_Color tint) const;
    void writeRuns(const SdlScaledCopy& copy, int x0, int y0, SDL_Color tint, const SDL_Rect* clip);
    bool canWriteScaled(const SdlTextureSlot& slot, const SDL_Rect& src, int x0, int y0, int w, int h) const;
    void writeScaled(const SdlTextureSlot& slot, const SDL_Rect& src, int x0, int y0, int w, int h,
                     SDL_Color tint, const SDL_Rect* clip);
    void keepSoftPixels(const SdlTextureSlot& slot, SdlScaledCopy& copy);
    bool canWriteSoft(const SdlTextureSlot& slot, const SdlScaledCopy& copy, SDL_BlendMode mode,
                      SDL_Color tint);
    void writeSoft(const SdlTextureSlot& slot, const SdlScaledCopy& copy, int x0, int y0, SDL_BlendMode mode,
                   SDL_Color tint, const SDL_Rect* clip);
    // A turned picture (a quad of one colour) drawn straight into the target as SDL's triangles draw it,
    // cut to `clip` when given: every pixel is worked out on its own, so a cut draw is the whole one there.
    bool canWriteTurned(const SdlTextureSlot& slot, const SDL_Vertex v[4]);
    void writeTurned(const SdlTextureSlot& slot, const SDL_Vertex v[4], SDL_BlendMode mode,
                     const SDL_Rect* clip);
    // A text's picture blended straight into the target, cut to `clip` when given (the same pixels as
    // SDL's blit of its texture).
    bool canBlendLayer();
    void blendLayer(const Uint32* px, int w, const SDL_Rect& dst, const SDL_Rect* clip);
    bool prepareBands();
    void freeBands();
    void dropUnusedCopies();
    void dropUnusedLayers();
    TextLayer& layerFor(const Text& t, int w, int h);
    void keepSpareCopy(SdlScaledCopy&& copy);
    void trimSpareCopies(size_t bound);
    void triangles(SDL_Texture* tex, const SDL_Vertex* v, int n);
    void flush();

    SDL_Renderer* r_;
    int screenW_ = 0, screenH_ = 0;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    SDL_Texture* batchTex_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    SDL_Rect clip_{0, 0, 0, 0};
    bool clipOn_ = false;
    Stats stats_;
    const RenderSystem::Frame* drawing_ = nullptr; // the frame draw() is drawing
    bool frameTextRasterised_ = false;
    int generation_;
    bool software_ = false;
    bool magnify_ = true;
    bool magnifySoft_ = true;
    bool textLayers_ = true;
    bool skipCovered_ = true;
    Uint32 texFormat_ = SDL_PIXELFORMAT_RGBA32; // the order pictures are kept in
    SDL_Surface* target_ = nullptr;
    int frame_ = 0;

    // The compositor: the frame's calls, recorded, compared with the last frame's, and drawn where
    // something changed. What the target held when the last frame was drawn, to know it still does.
    bool compose_ = true;
    bool recording_ = false;
    std::vector<Op> ops_;
    SDL_Vertex turned_[4] = {}; // a turned picture's corners, drawn at once when the frame is not recorded
    // Whether SDL's triangles were found to draw as SdlQuadRaster does into a target of each order it
    // writes (RGBA32, ARGB8888, XRGB8888), tried when one is first met: 0 not yet, 1 yes, -1 no.
    int turnsLikeSdl_[3] = {};
    std::vector<SDL_Vertex> opVerts_;
    std::vector<int> opIndices_;
    SdlDamage damage_;
    const SDL_Surface* lastTarget_ = nullptr;
    const void* lastPixels_ = nullptr;
    Uint32 lastFormat_ = 0;
    int lastW_ = 0, lastH_ = 0;
    // The clip SDL has: each kept call sets its own.
    bool sdlClipOn_ = false;
    SDL_Rect sdlClip_{};
    // Textures let go while a frame's calls may still be drawn again: destroyed at the next frame.
    std::vector<SDL_Texture*> retired_;

    struct PendingFill {
        SDL_Rect rect;
        SDL_Color color;
    };
    PendingFill fills_[2];
    int fillCount_ = 0;

    using LayerMap = std::unordered_map<const Text*, TextLayer>;
    LayerMap layers_;
    // Pictures of texts let go, kept with their textures and piece lists (at most kSpareLayerBytes of
    // textures, the oldest let go first): a new text takes the smallest that fits, so numbers and banners
    // that come back after a while ask nothing of the heap.
    static constexpr size_t kSpareLayerBytes = size_t(16) << 20;
    std::vector<LayerMap::node_type> spareLayers_;
    size_t spareLayerBytes_ = 0;
    // Magnified copies let go, kept with their textures and pixel lists for the next copy of the same size
    // (at most kSpareCopyBytes, the oldest let go first; within the copies' own budget).
    static constexpr size_t kSpareCopyBytes = size_t(48) << 20;
    std::vector<SdlScaledCopy> spareCopies_;
    size_t spareCopyBytes_ = 0;
    // The pixel lists of hard-edged copies let go that had no texture (at most kSpareListBytes and
    // kMaxSpareLists sets, the oldest let go first), and sets made up front for small pieces met late.
    static constexpr size_t kSpareListBytes = size_t(8) << 20;
    static constexpr size_t kMaxSpareLists = 192;
    static constexpr size_t kLargestSpareListPixels = 65536; // larger sets wait as spare copies
    std::vector<SdlScaledCopy> spareLists_;
    size_t spareListBytes_ = 0;
    // Live copies and spares, in all.
    static constexpr size_t kCopyBudget = size_t(160) << 20;
    // The picture a copy is scaled into before it goes to its texture; kept at the largest size made.
    SDL_Surface* scratch_ = nullptr;
    // Soft copies keep no pixels: they are written straight in from their picture. Tinted or not plainly
    // blended, a band of rows at a time: sampled into the band (the pixels their copy would hold), then
    // blitted by SDL onto the target, so the blend is SDL's own. One surface over the band's pixels for
    // each blend mode, tinted or not, so a surface's blit mapping never changes (a new mapping asks the
    // heap). At most the target's width × kBandRows pixels and ten surface headers, made once a target.
    static constexpr int kBandRows = 16;
    static constexpr int kBandModes = 5; // none, blend, add, mod, mul
    std::vector<Uint32> bandPixels_;
    SDL_Surface* bands_[kBandModes][2] = {};
    const SDL_Surface* bandTarget_ = nullptr; // what the bands are mapped to
    Uint32 bandFormat_ = 0, bandTargetFormat_ = 0;
    int bandW_ = 0;
    // The plain blend is worked out here instead, straight into the target, where SDL's blitter was
    // found to blend as we do (checked when the bands are made).
    bool blendsLikeSdl_ = false;
    // A picture row sampled for a scaled write, and its opaque runs: a target row's worth at most.
    std::vector<Uint32> scaledRow_;
    std::vector<int> scaledRuns_;
    std::vector<TextPiece> pieces_;
    std::vector<float> accum_;
    std::vector<Uint32> layerPixels_;
};
