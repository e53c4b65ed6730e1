// The fighters and the souls stand on the battle background's ground, on every screen shape.
#include "battle/SoulController.h"
#include "content/ContentManifest.h"
#include "data/Chara_Master.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphic.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "tests/scene/GameFixture.h"
#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {
struct Ground {
    SpriteRenderer* bg;
    Bounds box;
    // The world height where the picture's ground begins.
    float top() const {
        return box.max().y -
               box.size.y * ContentManifest::kStageGroundRow / float(bg->sprite->texture->height());
    }
    // Whether the picture shows sky at a world point (blue above red and green).
    bool skyAt(Vector3 p) const {
        SDL_Surface* s = bg->sprite->texture->surface();
        const int x = int((p.x - box.min().x) / box.size.x * float(s->w));
        const int y = int((box.max().y - p.y) / box.size.y * float(s->h));
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) return true; // off the picture: no ground either
        Uint32 px = 0;
        std::memcpy(&px, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        Uint8 r, g, b, a;
        SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
        return b > r && b > g;
    }
};

Ground groundOf(GameFixture& g) {
    auto* bg = g.scene().Find("World")->Find("BackGround")->GetComponent<SpriteRenderer>();
    return {bg, bg->bounds()};
}
} // namespace

TEST(BattleGround, TheHeroTheSoulsAndTheMonsterStandOnTheGround) {
    const ScreenSize shapes[] = {{1080, 1920}, {1080, 2160}, {1080, 2280},
                                 {1080, 2520}, {1200, 1920}, {1440, 1920}};
    for (ScreenSize shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        GameFixture g(shape);
        g.frames(1);
        GameManager& gm = g.manager();
        auto& master = *g.scene().FindObjectOfType<Chara_Master>();
        for (int id = 0; id < 24; ++id) // souls wait at random spots around and below the hero
            gm.setNewSoul(id, master.getCharaStatus(id));
        for (int stage : {1, 10, 11}) { // the meadow, a boss, the ruins
            SCOPED_TRACE("stage " + std::to_string(stage));
            gm.now_stage = stage;
            gm.setStage();
            g.monster().init();
            g.frames(1);
            const Ground ground = groundOf(g);
            std::vector<std::pair<std::string, Vector3>> feet;
            feet.emplace_back("hero", g.hero().transform().position());
            const Bounds body = g.monster().GetComponent<SpriteRenderer>()->bounds();
            feet.emplace_back("monster", Vector3{body.center.x, body.min().y, 0});
            for (auto& [id, soul] : gm.soul_list)
                feet.emplace_back("soul " + std::to_string(id), soul->transform().position());
            for (auto& [who, at] : feet) {
                EXPECT_LT(at.y + 4, ground.top()) << who << " stands above the ground line";
                if (stage == 1) {
                    EXPECT_FALSE(ground.skyAt(at + Vector3{0, 4, 0})) << who << " stands in the sky";
                }
            }
        }
    }
}

// The stage and diamond plates stand inside the picture on every shape, also after the window changes
// shape while the game runs (a resize to 3:4, full screen on a wide monitor).
TEST(BattleGround, TheTopHudStaysInsideThePicture) {
    auto expectInside = [](GameFixture& g) {
        const Ground ground = groundOf(g);
        Camera* cam = Camera::main();
        const Vector3 lo = cam->WorldToScreenPoint(ground.box.min()),
                      hi = cam->WorldToScreenPoint(ground.box.max());
        const Rect view = cam->pixelRect();
        // What of the picture is seen: the background's box on screen, within the camera's view.
        const float x0 = std::max(lo.x, view.x), x1 = std::min(hi.x, view.x + view.width);
        const float y0 = std::max(lo.y, view.y), y1 = std::min(hi.y, view.y + view.height);
        for (const char* name : {"StageCounter", "DiamondCounter"}) {
            const Rect r = g.scene().Find(name)->GetComponent<Graphic>()->screenRect();
            EXPECT_TRUE(r.x >= x0 - 0.5f && r.x + r.width <= x1 + 0.5f && r.y >= y0 - 0.5f &&
                        r.y + r.height <= y1 + 0.5f)
                << name << " spans x " << r.x << ".." << r.x + r.width << " of the picture's " << x0 << ".."
                << x1;
        }
    };
    const ScreenSize shapes[] = {{1080, 1920}, {1080, 2160}, {1080, 2280},
                                 {1080, 2520}, {1200, 1920}, {1440, 1920}};
    for (ScreenSize shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        GameFixture g(shape);
        g.frames(1);
        expectInside(g);
    }
    GameFixture g;
    g.frames(1);
    for (ScreenSize later : {ScreenSize{1440, 1920}, {1920, 1080}, {1080, 1920}}) {
        SCOPED_TRACE("resized to " + std::to_string(later.width) + "x" + std::to_string(later.height));
        Screen::setSize(later.width, later.height);
        g.frames(2);
        expectInside(g);
    }
}
