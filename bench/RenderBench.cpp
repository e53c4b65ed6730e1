// A frame of 500 sprites and 200 short texts that change every frame, drawn through the engine (scene,
// draw lists, canvas, text layout from the glyph cache, batched geometry) and by a bare SDL loop that
// draws the same pictures at the same places with a hand-made glyph atlas. Both draw with SDL's software
// renderer into a 1080 × 1920 surface, so the figures compare the work, not a GPU.
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlRenderer.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kW = 1080, kH = 1920, kSprites = 500, kTexts = 200, kPictures = 8;

// Pictures made in memory: 64 × 64 squares with a border, one colour each.
std::vector<std::shared_ptr<Texture>> makePictures() {
    std::vector<std::shared_ptr<Texture>> out;
    for (int i = 0; i < kPictures; ++i) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 20, 20, 20, 255));
        SDL_Rect inner{4, 4, 56, 56};
        SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, Uint8(40 + 25 * i), Uint8(200 - 20 * i), 120, 200));
        out.push_back(std::make_shared<Texture>(s, "bench " + std::to_string(i)));
    }
    return out;
}

struct Layout {
    std::vector<SDL_FRect> sprites; // screen pixels, top-left origin
    std::vector<SDL_FPoint> texts;  // top-left of each text
};

Layout makeLayout() {
    SeededRandom r(42);
    Layout l;
    for (int i = 0; i < kSprites; ++i) {
        float size = r.range(48.0f, 128.0f);
        l.sprites.push_back({r.range(0.0f, kW - size), r.range(0.0f, kH - size), size, size});
    }
    for (int i = 0; i < kTexts; ++i)
        l.texts.push_back({float(40 + (i % 8) * 125), float(40 + (i / 8) * 74)});
    return l;
}

std::string label(int frame, int i) {
    return std::to_string((frame * 37 + i * 101) % 100000);
}

// Draws the engine's lists with the SDL renderer, into the bench's surface.
class SurfaceBackend : public HeadlessBackend {
public:
    SurfaceBackend(SDL_Renderer* r) : HeadlessBackend(kW, kH), renderer(r) {}
    void render(Scene&) override { renderer.draw(RenderSystem::frame()); }
    SdlRenderer renderer;
};

// Writes new numbers into every text each frame, as damage numbers and counters do.
class Counters : public Component {
public:
    std::vector<Text*> texts;
    int frame = 0;

protected:
    void Update() override {
        ++frame;
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i]->setText(label(frame, int(i)));
    }
};

struct Target {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    Target() {
        TTF_Init();
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};
} // namespace

namespace {
// The bench scene: a camera at 100 pixels a unit, the sprites in the bare loop's order, a canvas of texts.
void buildScene(Scene& s, const Layout& layout, const std::vector<std::shared_ptr<Texture>>& pictures) {
    GameObject& camObj = s.CreateObject("Main Camera");
    camObj.tag = "MainCamera";
    auto& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = kH / 2.0f / 100.0f;
    camObj.transform().setPosition({kW / 2.0f / 100.0f, kH / 2.0f / 100.0f, -10});
    for (int i = 0; i < kSprites; ++i) {
        const SDL_FRect& r = layout.sprites[i];
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = pictures[i % kPictures];
        GameObject& o = s.CreateObject("sprite");
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = sprite;
        sr.sortingOrder = i;
        o.transform().setPosition({(r.x + r.w / 2) / 100.0f, (kH - r.y - r.h / 2) / 100.0f, 0});
        o.transform().setLocalScale({r.w / 64.0f, r.h / 64.0f, 1});
    }
    GameObject& canvasObj = s.CreateObject("Canvas", nullptr, true);
    canvasObj.AddComponent<Canvas>().referenceResolution = {kW, kH};
    auto& counters = canvasObj.AddComponent<Counters>();
    for (int i = 0; i < kTexts; ++i) {
        GameObject& o = s.CreateObject("text", &canvasObj, true);
        auto& r = o.transform().rect();
        r.anchorMin = r.anchorMax = {0, 1};
        r.pivot = {0, 1};
        r.sizeDelta = {120, 40};
        r.anchoredPosition = {layout.texts[i].x, -layout.texts[i].y};
        auto& t = o.AddComponent<Text>();
        t.fontSize = 32;
        t.raycastTarget = false;
        counters.texts.push_back(&t);
    }
}
} // namespace

static void Render_EngineFrame(benchmark::State& state) {
    Target target;
    auto pictures = makePictures();
    Layout layout = makeLayout();
    auto owned = std::make_unique<SurfaceBackend>(target.renderer);
    SurfaceBackend& backend = *owned;
    Engine engine(std::move(owned));
    buildScene(engine.scene(), layout, pictures);
    engine.runFrames(3); // uploads and glyphs made once
    for (auto _ : state)
        engine.step();
    state.counters["geometry_calls"] = backend.renderer.stats().geometryCalls;
    state.counters["triangles"] = backend.renderer.stats().triangles;
    state.counters["copies"] = backend.renderer.stats().copies;
}
BENCHMARK(Render_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static void Render_BareSdlFrame(benchmark::State& state) {
    Target target;
    auto pictures = makePictures();
    Layout layout = makeLayout();
    std::vector<SDL_Texture*> tex;
    for (auto& p : pictures) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(target.renderer, p->surface());
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        tex.push_back(t);
    }
    // A glyph atlas of the ten digits, made once, the way a hand-written SDL game would.
    TTF_Font* font = TTF_OpenFont(Font::defaultPath().c_str(), 32);
    struct G {
        SDL_Rect src;
        int advance;
    };
    G glyphs[10]{};
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, 512, 64, 32, SDL_PIXELFORMAT_RGBA32);
    int x = 0;
    for (int d = 0; d < 10; ++d) {
        SDL_Surface* g = TTF_RenderGlyph32_Blended(font, Uint32('0' + d), SDL_Color{255, 255, 255, 255});
        SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, 0, g->w, g->h};
        SDL_BlitSurface(g, nullptr, atlas, &dst);
        int adv = 0;
        TTF_GlyphMetrics32(font, Uint32('0' + d), nullptr, nullptr, nullptr, nullptr, &adv);
        glyphs[d] = {dst, adv};
        x += g->w + 1;
        SDL_FreeSurface(g);
    }
    SDL_Texture* atlasTex = SDL_CreateTextureFromSurface(target.renderer, atlas);
    SDL_SetTextureBlendMode(atlasTex, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(atlas);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
        SDL_RenderClear(target.renderer);
        SDL_SetRenderDrawColor(target.renderer, 48, 76, 120, 255);
        SDL_RenderFillRect(target.renderer, nullptr);
        for (int i = 0; i < kSprites; ++i)
            SDL_RenderCopyF(target.renderer, tex[i % kPictures], nullptr, &layout.sprites[i]);
        for (int i = 0; i < kTexts; ++i) {
            std::string s = label(frame, i);
            float pen = layout.texts[i].x;
            for (char c : s) {
                const G& g = glyphs[c - '0'];
                SDL_FRect dst{pen, layout.texts[i].y, float(g.src.w), float(g.src.h)};
                SDL_RenderCopyF(target.renderer, atlasTex, &g.src, &dst);
                pen += float(g.advance);
            }
        }
        SDL_RenderFlush(target.renderer);
    }
    SDL_DestroyTexture(atlasTex);
    for (auto* t : tex)
        SDL_DestroyTexture(t);
    TTF_CloseFont(font);
}
BENCHMARK(Render_BareSdlFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The engine's share alone: the same frame without the SDL drawing (updates, draw lists, text layout).
static void Render_EngineFrameWithoutDrawing(benchmark::State& state) {
    TTF_Init();
    auto pictures = makePictures();
    Layout layout = makeLayout();
    Engine engine(std::make_unique<HeadlessBackend>(kW, kH));
    buildScene(engine.scene(), layout, pictures);
    engine.runFrames(3);
    for (auto _ : state)
        engine.step();
}
BENCHMARK(Render_EngineFrameWithoutDrawing)->Unit(benchmark::kMillisecond);
