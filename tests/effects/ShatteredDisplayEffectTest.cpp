#include "effects/ShatteredDisplayEffect.h"
#include "battle/InvisibleDestory.h"
#include "effects/ScreenshotCaptor.h"
#include "platform/backend/SdlBackend.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/HeadlessEngine.h"
#include <SDL.h>
#include <cstdlib>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <gtest/gtest.h>
#include <vector>

namespace {
constexpr int kPostEffect = 8;

// A portrait screen, the main camera as the game sets it up (1920 units tall, ten units in front of the
// shards' plane), the effect at the origin and an inactive object to show next.
class Shatter : public ::testing::Test {
protected:
    explicit Shatter(int w = 1080, int h = 1920) : engine(1, w, h) {
        LayerMask::setLayerName(kPostEffect, "PostEffect");
        ScreenshotCaptor::texture.reset();
        auto s = std::make_unique<ScriptedRandom>(7);
        script = s.get();
        Random::setSource(std::move(s));

        auto& cam = engine.scene().CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().setLocalPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = 960;

        root = &engine.scene().CreateObject("GrassEffect");
        effect = &root->AddComponent<ShatteredDisplayEffect>();
        next = &engine.scene().CreateObject("GachaWindow");
        next->SetActive(false);
        effect->NextScene = next;
        effect->EffectCamera = camera;
    }
    ~Shatter() override {
        LayerMask::setLayerName(kPostEffect, "");
        ScreenshotCaptor::texture.reset();
    }

    std::vector<Ref<GameObject>> shardParents() const {
        std::vector<Ref<GameObject>> out;
        for (GameObject* c : root->children())
            out.emplace_back(c);
        return out;
    }

    HeadlessEngine engine;
    ScriptedRandom* script = nullptr;
    Camera* camera = nullptr;
    GameObject* root = nullptr;
    ShatteredDisplayEffect* effect = nullptr;
    GameObject* next = nullptr;
};

class ShatterOddScreen : public Shatter {
protected:
    ShatterOddScreen() : Shatter(1081, 1921) {}
};
} // namespace

TEST_F(Shatter, PointSetHasTheCornersTheBorderCutsAndOneDrawnPointPerCell) {
    // 1 × 1: the four corners and one point; a draw at the very end of its range is used unchanged.
    script->pushFloat(1080);
    script->pushFloat(0);
    EXPECT_EQ(effect->CreateShatteredPoints(1, 1),
              (std::vector<Vector2>{{0, 0}, {1080, 0}, {0, 1920}, {1080, 1920}, {1080, 0}}));

    // 2 × 4: cells of 540 × 480; a is drawn before b, rows outside, columns inside.
    for (int i = 0; i < 8; ++i) {
        script->pushFloat(10.0f + i);
        script->pushFloat(100.0f + i);
    }
    std::vector<Vector2> pts = effect->CreateShatteredPoints(2, 4);
    const std::vector<Vector2> border{{0, 0},   {1080, 0},   {0, 1920}, {1080, 1920}, {0, 480}, {1080, 480},
                                      {0, 960}, {1080, 960}, {0, 1440}, {1080, 1440}, {540, 0}, {540, 1920}};
    ASSERT_EQ(pts.size(), 20u);
    EXPECT_EQ(std::vector<Vector2>(pts.begin(), pts.begin() + 12), border);
    for (int r = 0, i = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c, ++i)
            EXPECT_EQ(pts[12 + i], (Vector2{540.0f * c + 10 + i, 480.0f * r + 100 + i}))
                << "cell " << c << "," << r;
}

TEST_F(ShatterOddScreen, CellSizesAreWholePixelsButTheBorderIsTheScreenEdge) {
    for (int i = 0; i < 16; ++i)
        script->pushFloat(0);
    std::vector<Vector2> pts = effect->CreateShatteredPoints(2, 4);
    ASSERT_EQ(pts.size(), 20u);
    EXPECT_EQ(pts[3], (Vector2{1081, 1921}));
    EXPECT_EQ(pts[5], (Vector2{1081, 480})); // 1921 / 4 = 480
    EXPECT_EQ(pts[10], (Vector2{540, 0}));   // 1081 / 2 = 540
    EXPECT_EQ(pts[19], (Vector2{540, 1440}));
}

TEST_F(Shatter, AGridWithoutCellsIsTreatedAsOneCellAndSaysSo) {
    LogCapture log;
    EXPECT_EQ(effect->CreateShatteredPoints(0, 4).size(), 4u + 2 * 3 + 4);
    EXPECT_EQ(effect->CreateShatteredPoints(2, -1).size(), 4u + 2 + 2);
    EXPECT_EQ(log.count("not possible"), 2);
}

TEST_F(Shatter, AShardIsAThinPrismOfTwentyFourVerticesInFrontOfTheCamera) {
    // Flat-mesh vertices keep the screen y in z.
    auto m = effect->GenTriangleMesh({0, 0, 0}, {1080, 0, 0}, {0, 0, 1920}, {0, 0}, {1080, 0}, {0, 1920});
    const Vector3 corner[6] = {{-540, -960, 0},    {540, -960, 0},    {-540, 960, 0},
                               {-540, -960, 0.1f}, {540, -960, 0.1f}, {-540, 960, 0.1f}};
    const Vector2 uv[6] = {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 1}};
    const int order[24] = {0, 1, 2, 5, 4, 3, 0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 3, 2, 3, 0};
    ASSERT_EQ(m->vertexCount(), 24);
    ASSERT_EQ(m->uv.size(), 24u);
    ASSERT_EQ(m->triangles.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        EXPECT_NEAR(m->vertices[i].x, corner[order[i]].x, 1e-3f) << i;
        EXPECT_NEAR(m->vertices[i].y, corner[order[i]].y, 1e-3f) << i;
        EXPECT_NEAR(m->vertices[i].z, corner[order[i]].z, 1e-5f) << i;
        EXPECT_EQ(m->uv[i], uv[order[i]]) << i;
        EXPECT_EQ(m->triangles[i], i);
    }
    ASSERT_EQ(m->normals.size(), 24u);
    EXPECT_NEAR(std::fabs(m->normals[0].z), 1, 1e-5f); // the front face looks along z
    EXPECT_NEAR(m->bounds().center.x, 0, 1e-3f);
    EXPECT_NEAR(m->bounds().center.z, 0.05f, 1e-5f);

    Mesh tooFew;
    tooFew.vertices = {{0, 0, 0}, {1, 0, 0}};
    tooFew.triangles = {0, 1};
    EXPECT_TRUE(effect->SubdivisionMesh(tooFew).empty());
}

TEST_F(Shatter, TheCaptureTakesTwoFrameEndsThenTheShardsAndTheNextSceneAppearTogether) {
    effect->OnExecute();
    ASSERT_NE(ScreenshotCaptor::texture, nullptr); // held at once, pixels still to come
    std::shared_ptr<Texture> held = ScreenshotCaptor::texture;
    EXPECT_EQ(held->width(), 0);

    engine.frames(1);
    EXPECT_EQ(held->width(), 1080);
    EXPECT_EQ(held->height(), 1920);
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_FALSE(next->activeSelf());

    engine.frames(1);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(ScreenshotCaptor::texture, nullptr);
    EXPECT_EQ(effect->UsedMaterial->mainTexture(), held);

    auto shards = shardParents();
    ASSERT_GE(shards.size(), 8u);
    for (size_t k = 0; k < shards.size(); ++k) {
        GameObject& shard = *shards[k];
        ASSERT_EQ(shard.childCount(), 1);
        GameObject& piece = *shard.child(0);
        EXPECT_EQ(shard.name, std::to_string(k));
        EXPECT_EQ(piece.name, std::to_string(k));
        EXPECT_EQ(shard.layer, kPostEffect);
        EXPECT_EQ(piece.layer, kPostEffect);
        auto* body = shard.GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->useGravity);
        EXPECT_NE(shard.GetComponent<InvisibleDestory>(), nullptr);
        auto* filter = piece.GetComponent<MeshFilter>();
        auto* renderer = piece.GetComponent<MeshRenderer>();
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(filter->sharedMesh->name, "GrassEffect");
        EXPECT_EQ(renderer->sharedMaterial, effect->UsedMaterial);
        // The parent sits at the piece's centre and the piece is still drawn where it was cut.
        Bounds cut = filter->sharedMesh->bounds();
        EXPECT_NEAR(piece.transform().position().x, 0, 0.5f);
        EXPECT_NEAR(piece.transform().position().y, 0, 0.5f);
        EXPECT_NEAR(renderer->bounds().center.x, cut.center.x, 0.5f);
        EXPECT_NEAR(renderer->bounds().center.y, cut.center.y, 0.5f);
    }
}

TEST_F(Shatter, ForcesPushShardsAwayFromTheEffectOriginAndIntoTheScreenOnce) {
    root->transform().setPosition({100, -50, 0}); // "left" and "below" are measured from the effect
    for (int i = 0; i < 16; ++i)
        script->pushFloat(float(37 * i % 480));
    // The first shard's draws in their order: z, x, y, then the spin about x, y, z.
    for (float v : {-301.0f, -102.0f, 103.0f, 1.0f, -2.0f, 3.0f})
        script->pushFloat(v);

    effect->OnExecute();
    engine.frames(2);
    auto shards = shardParents();
    ASSERT_GE(shards.size(), 8u);
    EXPECT_EQ(script->pendingFloats(), 0u);
    engine.frames(1); // the force acts over the next physics step only

    auto* first = shards[0]->GetComponent<Rigidbody>();
    EXPECT_NEAR(first->velocity.x, -102.0f / 60, 1e-3f);
    EXPECT_NEAR(first->velocity.y, 103.0f / 60, 1e-3f);
    EXPECT_NEAR(first->velocity.z, -301.0f / 60, 1e-3f);
    EXPECT_EQ(first->angularVelocity, (Vector3{1, -2, 3}));

    bool sawLeft = false, sawRight = false;
    std::vector<Vector3> before;
    for (size_t k = 1; k < shards.size(); ++k) {
        GameObject& s = *shards[k];
        auto* body = s.GetComponent<Rigidbody>();
        // Where the shard was cut (its parent's place relative to the effect, less the drift so far).
        Vector3 at = s.transform().localPosition() - body->velocity * (1.0f / 60);
        Vector3 f = body->velocity * 60; // mass 1: one step of the force
        EXPECT_LT(f.z, -300 + 1e-2f) << k;
        EXPECT_GT(f.z, -500 - 1e-2f) << k;
        if (at.x < 0) {
            sawLeft = true;
            EXPECT_LE(f.x, -100 + 1e-2f) << k;
            EXPECT_GE(f.x, -200 - 1e-2f) << k;
        } else {
            sawRight = true;
            EXPECT_GE(f.x, 100 - 1e-2f) << k;
            EXPECT_LE(f.x, 200 + 1e-2f) << k;
        }
        EXPECT_EQ(at.y < 0, f.y < 0) << k;
        for (float w : {body->angularVelocity.x, body->angularVelocity.y, body->angularVelocity.z}) {
            EXPECT_GE(w, -5);
            EXPECT_LE(w, 5);
        }
        before.push_back(body->velocity);
    }
    EXPECT_TRUE(sawLeft && sawRight);

    engine.frames(5); // no more force after the first step
    for (size_t k = 1; k < shards.size(); ++k)
        EXPECT_EQ(shards[k]->GetComponent<Rigidbody>()->velocity, before[k - 1]) << k;
}

TEST_F(Shatter, ShardsRemoveThemselvesTwoSecondsAfterTheyAppear) {
    effect->OnExecute();
    engine.frames(2);
    auto shards = shardParents();
    ASSERT_FALSE(shards.empty());
    engine.seconds(1.9f);
    for (auto& s : shards)
        EXPECT_TRUE(s.alive());
    engine.seconds(0.2f);
    for (auto& s : shards)
        EXPECT_FALSE(s.alive());
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_TRUE(next->activeSelf()); // the next scene stays
    EXPECT_NE(effect->UsedMaterial->mainTexture(), nullptr);
}

TEST_F(Shatter, ALateCaptureStillShowsTheNextSceneWithOneClearLine) {
    LogCapture log;
    effect->OnExecute();
    engine.frames(1);
    ScreenshotCaptor::getTexture(); // someone else took the picture before the effect got to it
    engine.frames(1);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(log.count("the screen picture was not there"), 1);
}

TEST_F(Shatter, TwoStartsInARowGiveNoCrashAndEveryRunEndsOnTheNextScene) {
    LogCapture log;
    effect->OnExecute();
    engine.frames(1);
    effect->OnExecute(); // the second capture's empty picture is what the first run finds
    engine.frames(3);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(log.count("the screen picture was not there"), 2);
}

TEST_F(Shatter, AnInactiveEffectCannotCaptureButStillShowsTheNextScene) {
    LogCapture log;
    root->SetActive(false);
    effect->OnExecute();
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(log.count("is inactive"), 1);
}

TEST_F(Shatter, WithoutACameraOrLayerTheEffectFallsBackAndSaysWhatIsMissing) {
    LogCapture log;
    effect->EffectCamera = nullptr; // the main camera serves
    effect->PostEffectLayer = "NoSuchLayer";
    effect->OnExecute();
    engine.frames(2);
    auto shards = shardParents();
    ASSERT_FALSE(shards.empty());
    EXPECT_EQ(shards[0]->layer, 0);
    EXPECT_EQ(log.count("no layer named \"NoSuchLayer\""), 1);

    camera->gameObject().SetActive(false);
    effect->OnExecute();
    engine.frames(2);
    EXPECT_EQ(log.count("no main camera"), 1);
    EXPECT_TRUE(next->activeSelf());
}

// What the player sees: the pieces together cover the whole screen, each drawn by the camera, and they
// spin and drift apart before they vanish.
TEST_F(Shatter, ThePiecesCoverTheScreenAndTheCameraDrawsThem) {
    effect->OnExecute();
    engine.frames(2);
    auto shards = shardParents();
    ASSERT_FALSE(shards.empty());

    Rect view = camera->worldRect();
    Bounds all = shards[0]->child(0)->GetComponent<MeshRenderer>()->bounds();
    double area = 0;
    for (auto& s : shards) {
        auto* r = s->child(0)->GetComponent<MeshRenderer>();
        Bounds b = r->bounds();
        all.Encapsulate(b.min());
        all.Encapsulate(b.max());
        const Mesh& m = *r->mesh();
        Vector3 a = m.vertices[0], bb = m.vertices[1], c = m.vertices[2];
        area += std::fabs((double(bb.x) - a.x) * (double(c.y) - a.y) -
                          (double(c.x) - a.x) * (double(bb.y) - a.y)) /
                2;
    }
    EXPECT_NEAR(all.min().x, view.x, 0.5f);
    EXPECT_NEAR(all.min().y, view.y, 0.5f);
    EXPECT_NEAR(all.max().x, view.x + view.width, 0.5f);
    EXPECT_NEAR(all.max().y, view.y + view.height, 0.5f);
    // The super-triangle is only a few screens wide, so a thin hull triangle along an edge can be lost
    // (about one run in five, never more than a fraction of a percent of the screen).
    const double screen = double(view.width) * view.height;
    EXPECT_LE(area, screen * (1 + 1e-6));
    EXPECT_GE(area, screen * 0.995);

    engine.frames(1);
    size_t drawn = 0;
    for (auto& pass : RenderSystem::frame().cameras)
        if (pass.camera == camera)
            for (auto& item : pass.items)
                if (dynamic_cast<MeshRenderer*>(item.renderer)) ++drawn;
    EXPECT_EQ(drawn, shards.size());

    std::vector<Vector3> start;
    for (auto& s : shards)
        start.push_back(s->transform().position());
    engine.seconds(1);
    for (size_t k = 0; k < shards.size(); ++k) {
        EXPECT_GT(Vector3::Distance(shards[k]->transform().position(), start[k]), 0.5f) << k;
        EXPECT_NE(shards[k]->transform().rotation(), Quaternion::identity()) << k;
    }
}

// The real window (SDL's offscreen driver when there is no display): right after the break, with time
// standing still, the pieces redraw the captured screen where it was, the right way up, over a black
// next scene. Skipped where SDL cannot make a window at all.
TEST(ShatterOnScreen, ThePiecesRedrawTheCapturedScreenWhereItWas) {
#ifdef __SANITIZE_ADDRESS__
    // The system's video and driver libraries keep some allocations until the process ends; the leak
    // check would blame them on this test. Memory errors are still caught.
    __lsan::ScopedDisabler driverAllocations;
#endif
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlBackend::Options o;
    o.width = 270;
    o.height = 480;
    o.hidden = true;
    o.software = true;
    auto backend = std::make_unique<SdlBackend>(o);
    if (!backend->ok()) GTEST_SKIP() << "no SDL window here: " << SDL_GetError();
    LayerMask::setLayerName(kPostEffect, "PostEffect");
    ScreenshotCaptor::texture.reset();
    {
        Engine engine(std::move(backend));
        Scene& scene = engine.scene();
        const int W = Screen::width(), H = Screen::height();

        auto& camObj = scene.CreateObject("Main Camera");
        camObj.tag = "MainCamera";
        camObj.transform().setLocalPosition({0, 0, -10});
        auto& cam = camObj.AddComponent<Camera>();
        cam.orthographicSize = 960;
        cam.cullingMask = ~(1 << kPostEffect);
        auto& fxObj = scene.CreateObject("EffectCamera");
        fxObj.transform().setLocalPosition({0, 0, -10});
        auto& fxCam = fxObj.AddComponent<Camera>();
        fxCam.orthographicSize = 960;
        fxCam.cullingMask = 1 << kPostEffect;
        fxCam.depth = 1;
        fxCam.clearFlags = CameraClearFlags::Nothing;

        // A picture that tells up from down and left from right.
        SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(pic, nullptr);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                static_cast<Uint32*>(pic->pixels)[y * (pic->pitch / 4) + x] = SDL_MapRGBA(
                    pic->format, Uint8(255 * x / W), Uint8(255 * y / H), y < H / 3 ? 255 : 40, 255);
        auto battle = std::make_shared<Sprite>();
        battle->texture = std::make_shared<Texture>(pic, "battle");
        battle->pixelsPerUnit = float(H) / 1920;
        scene.CreateObject("Battle").AddComponent<SpriteRenderer>().sprite = battle;

        SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(dot, nullptr);
        SDL_FillRect(dot, nullptr, SDL_MapRGBA(dot->format, 0, 0, 0, 255));
        auto black = std::make_shared<Sprite>();
        black->texture = std::make_shared<Texture>(dot, "black");
        black->pixelsPerUnit = 1.0f / 2000;
        auto& next = scene.CreateObject("GachaWindow");
        next.transform().setLocalPosition({0, 0, -1});
        next.AddComponent<SpriteRenderer>().sprite = black;
        next.SetActive(false);

        auto& root = scene.CreateObject("GrassEffect");
        auto& effect = root.AddComponent<ShatteredDisplayEffect>();
        effect.EffectCamera = &fxCam;
        effect.NextScene = &next;

        engine.runFrames(2);
        Time::setTimeScale(0); // the pieces stay where they were cut
        effect.OnExecute();
        engine.runFrames(2);
        ASSERT_TRUE(next.activeSelf());
        ASSERT_GT(root.childCount(), 0);
        std::shared_ptr<Texture> captured = effect.UsedMaterial->mainTexture();
        std::shared_ptr<Texture> shown;
        ScreenCapture::CaptureScreenshotAsTexture([&](std::shared_ptr<Texture> t) { shown = std::move(t); });
        engine.runFrames(1);
        Time::setTimeScale(1);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->width(), W);
        ASSERT_EQ(shown->height(), H);

        // Seams between pieces and a lost hull sliver may show the black behind; the rest matches.
        SDL_Surface* a = captured->surface();
        SDL_Surface* b = shown->surface();
        int far = 0, blackCount = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                Uint8 ar, ag, ab, aa, br, bg, bb, ba;
                SDL_GetRGBA(static_cast<Uint32*>(a->pixels)[y * (a->pitch / 4) + x], a->format, &ar, &ag, &ab,
                            &aa);
                SDL_GetRGBA(static_cast<Uint32*>(b->pixels)[y * (b->pitch / 4) + x], b->format, &br, &bg, &bb,
                            &ba);
                if (br + bg + bb < 8) ++blackCount;
                if (std::abs(ar - br) > 24 || std::abs(ag - bg) > 24 || std::abs(ab - bb) > 24) ++far;
            }
        EXPECT_LT(far, W * H / 100) << "pixels unlike the capture";
        EXPECT_LT(blackCount, W * H / 100) << "pixels where the next scene shows through";
    }
    LayerMask::setLayerName(kPostEffect, "");
    ScreenshotCaptor::texture.reset();
}
