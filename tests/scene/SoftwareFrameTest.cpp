// The software renderer's short cuts (texts drawn from a picture of each, glows from copies kept at their
// size, opaque pictures copied unblended, hard-edged copies written straight into the target, backgrounds
// left out where a picture hides them) against drawing
// everything the long way, on the real 66-soul late game: the battle and every menu window, on the six
// screen shapes.
#include "platform/backend/SdlRenderer.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "scene/GameScene.h"
#include "tests/platform/HeadlessEngine.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
struct Drawn {
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    Drawn(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGBA32)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)),
          sdl(SDL_CreateSoftwareRenderer(surface)) {}
    ~Drawn() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // RGBA32, whatever the surface's order.
    std::vector<Uint8> pixels() const {
        std::vector<Uint8> out(size_t(surface->w) * size_t(surface->h) * 4);
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, out.data(), surface->w * 4);
        return out;
    }
};

struct Difference {
    int pixels = 0;  // pixels that differ at all
    int largest = 0; // the largest step in one channel
    int far = 0;     // pixels more than 8 steps off
};

Difference compare(const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
    Difference d;
    for (size_t i = 0; i < a.size(); i += 4) {
        int most = 0;
        for (int k = 0; k < 4; ++k)
            most = std::max(most, std::abs(int(a[i + k]) - int(b[i + k])));
        if (most == 0) continue;
        ++d.pixels;
        d.largest = std::max(d.largest, most);
        d.far += most > 8;
    }
    return d;
}

// The frame drawn again and again with the short cuts chosen: the second draw makes the glows' copies,
// the eleventh those of the hard-edged pictures written straight in; the last draws from them all and from
// the texts' pictures.
std::vector<Uint8> drawn(SdlRenderer& r, const Drawn& target, bool texts, bool soft, bool opaque) {
    r.setTextLayers(texts);
    r.setSoftMagnifiedCopies(soft);
    r.setOpaqueShortCuts(opaque);
    for (int i = 0; i < 12; ++i)
        r.draw(RenderSystem::frame());
    return target.pixels();
}
} // namespace

TEST(SoftwareFrame, ShortCutsDrawTheLateGameAsTheLongWayDoes) {
    namespace fs = std::filesystem;
    TTF_Init();
    const fs::path data = fs::temp_directory_path() / ("orvane-softframe-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    for (auto& f : fs::directory_iterator(fs::path(ORVANE_SOURCE_DIR) / "tests/data/late_game_66"))
        fs::copy_file(f.path(), data / f.path().filename());
    Paths::setAssets(ORVANE_TEST_ASSETS);
    Paths::setData(data.string());
    struct Shape {
        int w, h;
    };
    for (Shape shape :
         {Shape{1080, 1920}, {1080, 2160}, {1080, 2280}, {1080, 2520}, {1200, 1920}, {1440, 1920}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        HeadlessEngine h(1, shape.w, shape.h);
        GameSceneConfig config;
        config.headless = true;
        config.saveEvery = 1e9;
        GameScene::build(h.scene(), config);
        GameScene::setAutoMode(true);
        h.frames(300);
        Drawn target(shape.w, shape.h);
        SdlRenderer renderer(target.sdl);
        renderer.setTargetSurface(target.surface);
        for (const char* tab : {"", "StatusTab", "SoulTab", "OptionTab"}) {
            SCOPED_TRACE(*tab ? tab : "battle");
            if (*tab) {
                GameObject* o = h.scene().Find(tab);
                ASSERT_TRUE(o && o->GetComponent<Button>());
                o->GetComponent<Button>()->Press();
                h.frames(72);
            }
            const auto longWay = drawn(renderer, target, false, false, false);
            // Opaque pictures copied unblended, hard-edged ones written straight in, hidden backgrounds left
            // out: the same pixels.
            EXPECT_EQ(compare(longWay, drawn(renderer, target, false, false, true)).pixels, 0);
            EXPECT_GT(renderer.stats().fillsSkipped, 0);
            EXPECT_GT(renderer.stats().directCopies, 0);
            // Texts from their pictures and glows from their copies: soft edges may round a few steps
            // apart; a glyph or a picture out of place would differ by far more. Where a mask cuts a
            // scaled text (the soul list on the taller shapes) SDL's cut glyph samples its rows one off,
            // the cut picture does not: a few pixels along the cut.
            const Difference d = compare(longWay, drawn(renderer, target, true, true, true));
            EXPECT_LT(d.far, 32);
            EXPECT_GT(renderer.stats().textLayers, 10);
            EXPECT_EQ(renderer.stats().textLayersMade, 0);
            if (shape.w == 1080 && shape.h == 1920) {
                // Into a window's order (XRGB8888), the pictures kept in that order: the same look.
                Drawn window(shape.w, shape.h, SDL_PIXELFORMAT_RGB888);
                SdlRenderer inWindowOrder(window.sdl);
                inWindowOrder.setTextureFormat(SDL_PIXELFORMAT_ARGB8888);
                inWindowOrder.setTargetSurface(window.surface);
                auto opaque = longWay;
                for (size_t i = 3; i < opaque.size(); i += 4)
                    opaque[i] = 255; // the window has no alpha to read back
                EXPECT_LT(compare(opaque, drawn(inWindowOrder, window, true, true, true)).far, 32);
            }
        }
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}
