#pragma once
#include "platform/core/Math.h"
#include "platform/render/RenderSystem.h"
#include <SDL.h>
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

// Draws a frame's lists with an SDL renderer. Every picture becomes textured triangles; consecutive ones
// with the same texture, blend and clip go out as one SDL_RenderGeometry call. GPU copies of pictures
// and glyph atlases are made on first use and remade when their pixels change.
class SdlRenderer {
public:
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
    // Draws the whole frame into the back buffer (screen size = the renderer's output size).
    void draw(const RenderSystem::Frame& frame);
    // The back buffer as an RGBA surface (the caller owns it); null on failure.
    SDL_Surface* readPixels();

    struct Stats {
        int geometryCalls = 0;
        int triangles = 0;
        int uploads = 0;
        int copies = 0;          // upright rectangles blitted directly (software renderer)
        int magnifiedCopies = 0; // of which from a copy kept at the size drawn
    };
    const Stats& stats() const { return stats_; }

private:
    // Maps a local point of the element being drawn to SDL pixels (top-left origin).
    struct Affine {
        float ax, bx, cx; // x' = ax*x + bx*y + cx
        float ay, by, cy;
        SDL_FPoint map(float x, float y) const { return {ax * x + bx * y + cx, ay * x + by * y + cy}; }
    };

    void drawCamera(const RenderSystem::Frame& frame, const RenderSystem::CameraPass& pass);
    void drawUi(const RenderSystem::UiItem& item, const Camera* cam, const SDL_Rect& baseClip);
    void drawGraphic(Graphic& g, const Camera* cam);
    void drawImage(Image& im, const Affine& m);
    void drawText(Text& t, const Affine& m);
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
    SDL_Texture* magnified(SdlTextureSlot& slot, const SDL_Rect& src, int w, int h, int flip);
    void dropUnusedCopies();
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
    int frame_ = 0;
};
