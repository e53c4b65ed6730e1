#include "platform/backend/SdlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Material.h"
#include "platform/render/RectMask2D.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/HeadlessEngine.h"
#include <SDL.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {
constexpr int W = 200, H = 400;

// A headless engine drawn by the SDL software renderer into a surface; pixels are read back by
// lower-left-origin screen coordinates.
struct Fixture {
    HeadlessEngine h{1, W, H};
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    SdlRenderer renderer;
    Camera* cam = nullptr;

    // A window's surface is XRGB8888, its pictures kept in ARGB8888 order.
    explicit Fixture(bool blits = true, bool windowOrder = false)
        : surface(SDL_CreateRGBSurfaceWithFormat(
              0, W, H, 32, windowOrder ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32)),
          sdl(SDL_CreateSoftwareRenderer(surface)), renderer(sdl) {
        if (windowOrder) renderer.setTextureFormat(SDL_PIXELFORMAT_ARGB8888);
        renderer.setRectBlits(blits);
        auto& o = h.scene().CreateObject("Main Camera");
        o.tag = "MainCamera";
        cam = &o.AddComponent<Camera>();
        cam->orthographicSize = 2; // 100 pixels a unit on a 400-pixel screen
        cam->backgroundColor = Color::rgba8(0, 0, 255);
        o.transform().setPosition({0, 0, -10});
    }
    ~Fixture() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void draw() {
        h.frames(1);
        renderer.draw(RenderSystem::frame());
    }
    SDL_Color at(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + (H - 1 - y) * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    static std::shared_ptr<Sprite> square(Color c, int size = 100) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Color k = {Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), 255};
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, k.r, k.g, k.b, 255));
        auto sp = std::make_shared<Sprite>();
        sp->texture = std::make_shared<Texture>(s, "square");
        return sp;
    }
    SpriteRenderer& sprite(Vector3 pos, Color c) {
        auto& o = h.scene().CreateObject("sprite");
        o.transform().setPosition(pos);
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = square(c);
        return sr;
    }
    Canvas& overlay() {
        auto& o = h.scene().CreateObject("Canvas", nullptr, true);
        auto& c = o.AddComponent<Canvas>();
        c.referenceResolution = {W, H};
        return c;
    }
    GameObject& image(GameObject& parent, Vector2 pos, Vector2 size, Color c) {
        auto& o = h.scene().CreateObject("image", &parent, true);
        o.transform().rect().anchoredPosition = pos;
        o.transform().rect().sizeDelta = size;
        o.AddComponent<Image>().setColor(c);
        return o;
    }
};

bool is(SDL_Color c, int r, int g, int b) {
    return std::abs(c.r - r) < 8 && std::abs(c.g - g) < 8 && std::abs(c.b - b) < 8;
}

// A sprite of a w × h picture whose pixel (x, y) is rgba(x, y).
template <class Rgba> std::shared_ptr<Sprite> picture(int w, int h, Rgba&& rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = rgba(x, y);
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    auto sp = std::make_shared<Sprite>();
    sp->texture = std::make_shared<Texture>(s, "picture");
    return sp;
}
} // namespace

TEST(SdlRenderer, SpritesDrawAtTheirWorldPlaceAndTheViewportLetterboxes) {
    for (bool blits : {true, false}) {
        SCOPED_TRACE(blits ? "blits" : "triangles");
        Fixture f(blits);
        f.cam->rect = {0, 0.25f, 1, 0.5f}; // bars of 100 pixels above and below
        f.cam->orthographicSize = 1;
        f.sprite({0, 0, 0}, {1, 0, 0});
        f.draw();
        EXPECT_TRUE(is(f.at(100, 200), 255, 0, 0)); // centre: the sprite, 1 unit = 100 px
        EXPECT_TRUE(is(f.at(100, 255), 0, 0, 255)); // just above the sprite: the camera background
        EXPECT_TRUE(is(f.at(100, 50), 0, 0, 0));    // the bar below the viewport
        EXPECT_TRUE(is(f.at(100, 350), 0, 0, 0));   // and above
    }
}

TEST(SdlRenderer, TurnedAndTintedSpritesAndTheDrawOrder) {
    for (bool blits : {true, false}) {
        SCOPED_TRACE(blits ? "blits" : "triangles");
        Fixture f(blits);
        auto& back = f.sprite({0, 0, 0}, {1, 1, 1});
        back.setColor({0, 1, 0, 1});
        back.transform().setEulerAngles({0, 0, 45});
        auto& front = f.sprite({0.9f, 0, 0}, {1, 0, 0});
        front.sortingOrder = 1;
        f.draw();
        EXPECT_TRUE(is(f.at(100, 200), 0, 255, 0));
        EXPECT_TRUE(is(f.at(100, 265), 0, 255, 0)); // a diamond reaches 70 px up
        EXPECT_TRUE(is(f.at(52, 248), 0, 0, 255));  // the unturned corner is empty
        EXPECT_TRUE(is(f.at(150, 200), 255, 0, 0)); // the front sprite covers the diamond's right tip
    }
}

TEST(SdlRenderer, CanvasesDrawAboveTheWorldAndFilledImagesShowTheirShare) {
    for (bool blits : {true, false}) {
        SCOPED_TRACE(blits ? "blits" : "triangles");
        Fixture f(blits);
        f.sprite({0, 0, 0}, {1, 0, 0});
        auto& c = f.overlay();
        auto& bar = f.image(c.gameObject(), {0, 0}, {100, 20}, {1, 1, 0, 1});
        auto* im = bar.GetComponent<Image>();
        im->type = Image::Type::Filled;
        im->setFillAmount(0.25f);
        f.draw();
        EXPECT_TRUE(is(f.at(60, 200), 255, 255, 0)); // inside the filled quarter (50..75)
        EXPECT_TRUE(is(f.at(90, 200), 255, 0, 0));   // the rest shows the sprite under it
        im->fillOrigin = Image::Right;
        f.draw();
        EXPECT_TRUE(is(f.at(140, 200), 255, 255, 0));
        EXPECT_TRUE(is(f.at(110, 200), 255, 0, 0));
    }
}

TEST(SdlRenderer, AMaskClipsWhatIsBelowItAndTextLeavesInkInsideItsBox) {
    for (bool blits : {true, false}) {
        SCOPED_TRACE(blits ? "blits" : "triangles");
        Fixture f(blits);
        auto& c = f.overlay();
        auto& view = f.image(c.gameObject(), {0, 0}, {100, 100}, Color::clear());
        view.AddComponent<RectMask2D>();
        f.image(view, {0, 60}, {100, 100}, {1, 1, 1, 1}); // half of it sticks out above
        auto& label = f.h.scene().CreateObject("label", &c.gameObject(), true);
        label.transform().rect().anchoredPosition = {0, -150};
        label.transform().rect().sizeDelta = {200, 40};
        auto& t = label.AddComponent<Text>();
        t.fontSize = 32;
        t.alignment = TextAnchor::MiddleCenter;
        t.setColor({1, 1, 1, 1});
        t.setText("88");
        f.draw();
        EXPECT_TRUE(is(f.at(100, 240), 255, 255, 255)); // inside the view
        EXPECT_TRUE(is(f.at(100, 260), 0, 0, 255));     // clipped off above it
        int ink = 0, stray = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                bool white = is(f.at(x, y), 255, 255, 255);
                bool inLabel = y >= 30 && y <= 70;
                if (white && inLabel) ++ink;
                if (white && !inLabel && !(y >= 200 && y <= 250 && x >= 50 && x <= 150)) ++stray;
            }
        EXPECT_GT(ink, 50);
        EXPECT_EQ(stray, 0);
    }
}

// New characters reach the screen's copy of the glyph atlas row by row, not as a whole new atlas: a frame
// whose texts bring new characters must look the same as one drawn by a renderer that sent the whole
// atlas at once.
TEST(SdlRenderer, CharactersAddedLaterDrawAsIfTheWholeAtlasWereSent) {
    auto scene = [](Fixture& f, bool later) {
        auto& c = f.overlay();
        const char* texts[] = {"88", later ? "あいう漢字テスト" : "8", later ? "0123456789ABC" : "8"};
        for (int i = 0; i < 3; ++i) {
            auto& o = f.h.scene().CreateObject("label", &c.gameObject(), true);
            o.transform().rect().anchoredPosition = {0, 120.0f - 110.0f * float(i)};
            o.transform().rect().sizeDelta = {200, 60};
            auto& t = o.AddComponent<Text>();
            t.fontSize = 27; // a size no other test draws, so its atlas starts empty
            t.alignment = TextAnchor::MiddleCenter;
            t.setColor({1, 1, 1, 1});
            t.setText(texts[i]);
        }
        return &c;
    };
    auto pixels = [](const Fixture& f) {
        const auto* p = static_cast<const Uint8*>(f.surface->pixels);
        return std::vector<Uint8>(p, p + f.surface->pitch * H);
    };
    Fixture grown;
    Canvas* first = scene(grown, false);
    grown.draw();
    first->gameObject().SetActive(false);
    scene(grown, true);
    grown.draw();
    Fixture whole; // a new renderer: the font's atlas goes to it in one piece
    scene(whole, true);
    whole.draw();
    EXPECT_EQ(pixels(grown), pixels(whole));
    int ink = 0;
    for (int y = 0; y < H; ++y)
        ink += is(whole.at(W / 2, y), 255, 255, 255);
    EXPECT_GT(ink, 10);
}

TEST(SdlRenderer, TheFrameCanBeReadBackAsACapture) {
    Fixture f;
    f.sprite({0, 0, 0}, {1, 0, 0});
    ScreenCapture::setReader([&] { return f.renderer.readPixels(); });
    f.draw();
    auto t = ScreenCapture::ReadPixels();
    ScreenCapture::setReader(nullptr);
    ASSERT_EQ(t->width(), W);
    const Uint8* p =
        static_cast<const Uint8*>(t->surface()->pixels) + (H / 2) * t->surface()->pitch + (W / 2) * 4;
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
}

// Pictures drawn at another size than their own are blitted from copies kept at that size: the frame
// must be the same, pixel for pixel, as scaling them each frame (magnified, flipped, tinted, see-through,
// cut by the screen's edge, with soft alpha), in the first frame (no copy yet) and in later ones, also
// when the hard-edged ones are written straight into the target surface.
TEST(SdlRenderer, MagnifiedCopiesDrawTheSamePixelsAsScalingEachFrame) {
    // Pixel art has hard edges (alpha 0 or 255); a glow has soft ones, which are scaled each frame.
    auto patterned = [](bool soft) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                    SDL_MapRGBA(s->format, Uint8(x * 36), Uint8(y * 60), Uint8(200 - x * 20),
                                Uint8(x != 3 ? 255
                                      : soft ? 90
                                             : 0));
        auto sp = std::make_shared<Sprite>();
        sp->texture = std::make_shared<Texture>(s, "pattern");
        return sp;
    };
    auto pictureOf = [&](bool magnify, int frames, bool windowOrder = false) {
        Fixture f(true, windowOrder);
        f.renderer.setMagnifiedCopies(magnify);
        if (magnify) f.renderer.setTargetSurface(f.surface);   // hard-edged copies written straight in
        auto& under = f.sprite({0, 0, 0}, {0.2f, 0.3f, 0.9f}); // opaque, magnified, under the rest
        under.transform().setLocalScale({2.5f, 2.5f, 1});
        const auto hard = patterned(false), soft = patterned(true);
        struct Place {
            Vector3 at, scale;
            bool flipX, soft;
            Color tint;
        };
        const Color white = Color::white();
        for (const Place& p :
             {Place{{0, 0, 0}, {37, 41, 1}, false, false, white},
              {{0.5f, 1.2f, 0}, {23, 17, 1}, true, false, white},                    // flipped
              {{-0.9f, -1.5f, 0}, {50, 33, 1}, false, false, {1, 0.5f, 0.5f, 0.6f}}, // fading
              {{0.8f, -0.6f, 0}, {31, 29, 1}, true, false, {0.5f, 1, 0.7f, 1}},      // tinted
              {{-0.3f, -0.9f, 0}, {13, 11, 1}, false, false, {0.5f, 0.8f, 0.3f, 1}}, // tinted, small
              {{-0.7f, 0.9f, 0}, {27, 27, 1}, false, true, white},                   // soft edges
              {{0.95f, 1.9f, 0}, {40, 40, 1}, false, false, white},                  // cut by the edge
              {{0, 0, 0}, {7, 5, 1}, false, false, white}}) {                        // its own size
            auto& o = f.h.scene().CreateObject("picture");
            o.transform().setPosition(p.at);
            o.transform().setLocalScale(p.scale);
            auto& sr = o.AddComponent<SpriteRenderer>();
            sr.sprite = p.soft ? soft : hard;
            sr.flipX = p.flipX;
            sr.setColor(p.tint);
            sr.sortingOrder = 1;
        }
        for (int i = 0; i < frames; ++i)
            f.draw();
        EXPECT_EQ(f.renderer.stats().magnifiedCopies > 0, magnify && frames > 1);
        EXPECT_EQ(f.renderer.stats().directCopies > 0, magnify); // scaled straight in, then from copies
        return std::vector<Uint8>(static_cast<Uint8*>(f.surface->pixels),
                                  static_cast<Uint8*>(f.surface->pixels) + f.surface->pitch * H);
    };
    // In a window's order the fourth byte is unused (not shown): three are compared.
    auto differing = [](const std::vector<Uint8>& a, const std::vector<Uint8>& b, size_t bytes = 4) {
        int n = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            if (std::memcmp(&a[i], &b[i], bytes) != 0) {
                if (n++ < 5)
                    ADD_FAILURE() << "pixel " << (i / 4) % W << "," << (i / 4) / W << ": " << int(a[i]) << " "
                                  << int(a[i + 1]) << " " << int(a[i + 2]) << " " << int(a[i + 3]) << " vs "
                                  << int(b[i]) << " " << int(b[i + 1]) << " " << int(b[i + 2]) << " "
                                  << int(b[i + 3]);
            }
        return n;
    };
    const auto scaledEachFrame = pictureOf(false, 3);
    EXPECT_EQ(differing(pictureOf(true, 1), scaledEachFrame), 0) << "first frame";
    EXPECT_EQ(differing(pictureOf(true, 3), scaledEachFrame), 0) << "hard-edged ones scaled straight in";
    EXPECT_EQ(differing(pictureOf(true, SdlRenderer::kSteadyFramesBeforeACopy + 2), scaledEachFrame), 0)
        << "from the copies";
    const auto inWindowOrder = pictureOf(false, 3, true);
    EXPECT_EQ(differing(pictureOf(true, 3, true), inWindowOrder, 3), 0) << "window order, scaled straight in";
    EXPECT_EQ(differing(pictureOf(true, SdlRenderer::kSteadyFramesBeforeACopy + 2, true), inWindowOrder, 3),
              0)
        << "window order, from the copies";
}

// A soft picture drawn at another size into a known target keeps no copy: each draw samples it and SDL
// blends the samples in. Against the copies kept as textures (a target not known), every byte must be the
// same: every alpha over a patterned ground, magnified and shrunk, flipped both ways, tinted, additive, cut
// by the screen's edge, in both channel orders; also where a copy cannot be written straight in and makes
// its texture after all.
TEST(SdlRenderer, SoftCopiesWrittenStraightInDrawAsTheirTexturesDo) {
    // All 256 alphas, each channel running its own way, and two opaque rows below.
    const auto glow = picture(16, 18, [](int x, int y) {
        return SDL_Color{Uint8(x * 17), Uint8(y * 14 + 7), Uint8((x * y * 3 + 41) & 255),
                         Uint8(y < 16 ? y * 16 + x : 255)};
    });
    const auto ground = picture(W, H, [](int x, int y) {
        return SDL_Color{Uint8(x), Uint8(y), Uint8((x + y) * 3), 255};
    });
    struct Drawn {
        std::vector<Uint8> pixels;
        int texturesMade = 0, softDirect = 0, blendedHere = 0, fromKept = 0;
    };
    // The second frame draws from the copies; once their sizes have stayed, soft ones from pixels kept
    // at their size. The last frame is drawn whole, or (`cut`) the small glow moves over the others in
    // it, so the compositor draws them again cut to where it was and where it comes.
    constexpr int kFrames = SdlRenderer::kSteadyFramesBeforeACopy + 3;
    auto draw = [&](bool known, bool windowOrder, bool shortCuts, bool cut = false) {
        Fixture f(true, windowOrder);
        if (known) f.renderer.setTargetSurface(f.surface);
        f.renderer.setOpaqueShortCuts(shortCuts);
        auto& under = f.h.scene().CreateObject("ground");
        under.AddComponent<SpriteRenderer>().sprite = ground; // at its own size: 100 pixels a unit
        const auto additive = std::make_shared<Material>("additive");
        additive->blend = BlendMode::Additive;
        struct Place {
            Vector3 at, scale;
            bool flipX, flipY, add;
            Color tint;
        };
        const Color white = Color::white();
        Transform* moving = nullptr;
        for (const Place& p : {Place{{-0.4f, 1.1f, 0}, {8.3f, 6.1f, 1}, false, false, false, white},
                               {{0.5f, 1.2f, 0}, {5.2f, 7.9f, 1}, true, false, false, white}, // flipped
                               {{-0.5f, 0.1f, 0}, {4.4f, 4.4f, 1}, false, true, false, white},
                               {{0.4f, -0.2f, 0}, {6.6f, 3.3f, 1}, true, true, false, {1, 0.4f, 0.7f, 1}},
                               {{-0.4f, -1.1f, 0}, {9.1f, 5.5f, 1}, false, false, true, white}, // additive
                               {{0.5f, -1.2f, 0}, {5.9f, 6.3f, 1}, false, false, true, {0.3f, 1, 0.6f, 1}},
                               {{0.3f, 0.6f, 0}, {0.6f, 0.8f, 1}, false, false, false, white},  // shrunk
                               {{0.95f, 1.9f, 0}, {7.7f, 7.1f, 1}, false, false, false, white}, // cut
                               {{-1.0f, -1.95f, 0}, {6.4f, 5.2f, 1}, true, false, true, white}}) {
            auto& o = f.h.scene().CreateObject("glow");
            o.transform().setPosition(p.at);
            o.transform().setLocalScale(p.scale);
            auto& sr = o.AddComponent<SpriteRenderer>();
            sr.sprite = glow;
            sr.flipX = p.flipX;
            sr.flipY = p.flipY;
            sr.setColor(p.tint);
            sr.sortingOrder = 1;
            if (p.add) sr.sharedMaterial = additive;
            if (p.scale.x < 1) moving = &o.transform();
        }
        Drawn d;
        for (int i = 0; i < kFrames; ++i) {
            if (i == kFrames - 1 && cut) moving->setPosition({-0.05f, 0.35f, 0});
            if (i == kFrames - 1 && !cut) f.renderer.setCompositing(false);
            f.draw();
            d.texturesMade += f.renderer.stats().texturesMade;
            d.softDirect += f.renderer.stats().softDirectCopies;
            d.blendedHere += f.renderer.stats().softBlendedHere;
            if (i == kFrames - 1) d.fromKept = f.renderer.stats().softFromKeptPixels;
        }
        d.pixels.assign(static_cast<Uint8*>(f.surface->pixels),
                        static_cast<Uint8*>(f.surface->pixels) + f.surface->pitch * H);
        return d;
    };
    // In a window's order the fourth byte is unused (not shown): three are compared.
    auto differing = [](const std::vector<Uint8>& a, const std::vector<Uint8>& b, size_t bytes) {
        int n = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            if (std::memcmp(&a[i], &b[i], bytes) != 0 && n++ < 5)
                ADD_FAILURE() << "pixel " << (i / 4) % W << "," << (i / 4) / W << ": " << int(a[i]) << " "
                              << int(a[i + 1]) << " " << int(a[i + 2]) << " " << int(a[i + 3]) << " vs "
                              << int(b[i]) << " " << int(b[i + 1]) << " " << int(b[i + 2]) << " "
                              << int(b[i + 3]);
        return n;
    };
    for (bool windowOrder : {false, true}) {
        SCOPED_TRACE(windowOrder ? "window order" : "RGBA32");
        const Drawn fromTextures = draw(false, windowOrder, true);
        const Drawn straightIn = draw(true, windowOrder, true);
        EXPECT_GT(fromTextures.texturesMade, 0);
        EXPECT_EQ(straightIn.texturesMade, 0) << "no copy kept";
        EXPECT_EQ(straightIn.softDirect, (kFrames - 1) * 9);
        EXPECT_GT(straightIn.fromKept, 0);
#if defined(__x86_64__)
        // SDL's blitter for a plain blend is known here: those are blended by the renderer itself.
        EXPECT_GT(straightIn.blendedHere, 0);
        EXPECT_LT(straightIn.blendedHere, straightIn.softDirect); // tinted and additive ones by SDL
#endif
        EXPECT_EQ(differing(straightIn.pixels, fromTextures.pixels, windowOrder ? 3 : 4), 0);
        const Drawn cutIn = draw(true, windowOrder, true, true);
        EXPECT_GT(cutIn.fromKept, 0);
        EXPECT_EQ(differing(cutIn.pixels, draw(false, windowOrder, true, true).pixels, windowOrder ? 3 : 4),
                  0);
        // Short cuts off: nothing is written straight in, so the copies make their textures when drawn.
        const Drawn late = draw(true, windowOrder, false);
        EXPECT_EQ(late.softDirect, 0);
        EXPECT_GT(late.texturesMade, 0);
        EXPECT_EQ(differing(late.pixels, draw(false, windowOrder, false).pixels, windowOrder ? 3 : 4), 0);
    }
}

// A text is drawn from a picture of it, outline included, made again only when what it shows changes; the
// ink lands where the glyph-by-glyph drawing puts it.
TEST(SdlRenderer, TextPicturesAreMadeAgainOnlyWhenTheTextChanges) {
    Fixture f;
    auto& c = f.overlay();
    auto& label = f.h.scene().CreateObject("label", &c.gameObject(), true);
    label.transform().rect().sizeDelta = {200, 60};
    auto& t = label.AddComponent<Text>();
    t.fontSize = 32;
    t.alignment = TextAnchor::MiddleCenter;
    t.setColor({1, 1, 0.5f, 1});
    t.outline = true;
    t.outlineWidth = 3;
    t.setText("123");
    auto frame = [&] {
        f.draw();
        return std::vector<Uint8>(static_cast<Uint8*>(f.surface->pixels),
                                  static_cast<Uint8*>(f.surface->pixels) + f.surface->pitch * H);
    };
    f.renderer.setTextLayers(false);
    const auto glyphByGlyph = frame();
    f.renderer.setTextLayers(true);
    const auto fromPicture = frame();
    EXPECT_EQ(f.renderer.stats().textLayersMade, 1);
    auto far = [](const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += std::abs(int(a[i]) - int(b[i])) > 8;
        return n;
    };
    EXPECT_EQ(far(fromPicture, glyphByGlyph), 0);
    frame();
    EXPECT_EQ(f.renderer.stats().textLayers, 1);
    EXPECT_EQ(f.renderer.stats().textLayersMade, 0);
    label.transform().rect().anchoredPosition = {7, -11}; // moved whole pixels: the same picture
    const auto moved = frame();
    EXPECT_EQ(f.renderer.stats().textLayersMade, 0);
    f.renderer.setTextLayers(false);
    EXPECT_EQ(far(moved, frame()), 0) << "drawn where the text now is";
    f.renderer.setTextLayers(true);
    frame();
    for (auto change : std::initializer_list<std::function<void()>>{[&] { t.setText("124"); },
                                                                    [&] {
                                                                        t.setColor({1, 0, 0, 1});
                                                                    },
                                                                    [&] {
                                                                        t.outlineColor = {0, 0, 1, 1};
                                                                    },
                                                                    [&] {
                                                                        t.setColor({1, 0, 0, 0.5f});
                                                                    },
                                                                    [&] { t.fontSize = 40; }}) {
        change();
        frame();
        EXPECT_EQ(f.renderer.stats().textLayersMade, 1);
    }
    label.transform().setLocalEulerAngles({0, 0, 30}); // turned: glyph by glyph, as triangles
    frame();
    EXPECT_EQ(f.renderer.stats().textLayers, 0);
    EXPECT_GT(f.renderer.stats().geometryCalls, 0);
}

// A pooled number that comes to show what another text already shows, in the same look, takes that text's
// picture instead of composing its own, and draws the pixels its own composition would.
TEST(SdlRenderer, ATextShowingWhatAnotherShowsTakesItsPicture) {
    const Color gold{1, 0.9f, 0.4f, 1};
    auto lowerHalf = [&](const std::vector<std::string>& shown, int* shared, Color upper) {
        Fixture f;
        auto& c = f.overlay();
        std::vector<Text*> texts;
        for (float y : {80.0f, -80.0f}) {
            auto& label = f.h.scene().CreateObject("label", &c.gameObject(), true);
            label.transform().rect().sizeDelta = {200, 60};
            label.transform().rect().anchoredPosition = {0, y};
            auto& t = label.AddComponent<Text>();
            t.fontSize = 32;
            t.alignment = TextAnchor::MiddleCenter;
            t.setColor(texts.empty() ? upper : gold);
            t.outline = true;
            t.outlineWidth = 2;
            texts.push_back(&t);
        }
        *shared = 0;
        for (size_t i = 0; i + 1 < shown.size(); i += 2) { // the upper text's, then the lower's, each frame
            texts[0]->setText(shown[i]);
            texts[1]->setText(shown[i + 1]);
            f.draw();
            *shared += f.renderer.stats().textLayersShared;
        }
        const size_t half = size_t(f.surface->pitch) * (H / 2);
        const auto* px = static_cast<const Uint8*>(f.surface->pixels);
        return std::vector<Uint8>(px + half, px + 2 * half);
    };
    int shared = 0, composed = 0;
    const auto taken = lowerHalf({"1.23K", "456", "1.23K", "1.23K"}, &shared, gold);
    const auto own = lowerHalf({"999", "1.23K"}, &composed, gold);
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(composed, 0);
    EXPECT_TRUE(taken == own) << "the lower text's picture differs from its own composition";
    // In another colour the same digits are another picture: composed, not taken.
    EXPECT_TRUE(lowerHalf({"1.23K", "456", "1.23K", "1.23K"}, &shared, {1, 1, 1, 1}) == own);
    EXPECT_EQ(shared, 0);
}

// Text pictures and copies not drawn for ten seconds wait as spares; a new text or copy that fits takes one
// instead of a new texture and draws the same pixels as a fresh one.
TEST(SdlRenderer, SparePicturesAreTakenAgainAndDrawTheSame) {
    auto soft = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                    SDL_MapRGBA(s->format, Uint8(x * 36), Uint8(y * 60), 90, Uint8(40 + x * 30));
        auto sp = std::make_shared<Sprite>();
        sp->texture = std::make_shared<Texture>(s, "glow");
        return sp;
    };
    struct Drawn {
        std::vector<Uint8> pixels;
        int texturesMade = 0, layersMade = 0, copies = 0;
    };
    auto pictureOf = [&](bool afterOthers) {
        Fixture f;
        auto& c = f.overlay();
        auto label = [&](const char* text, Vector2 at) -> GameObject& {
            auto& o = f.h.scene().CreateObject("label", &c.gameObject(), true);
            o.transform().rect().sizeDelta = {200, 60};
            o.transform().rect().anchoredPosition = at;
            auto& t = o.AddComponent<Text>();
            t.fontSize = 32;
            t.outline = true;
            t.outlineWidth = 2;
            t.setText(text);
            return o;
        };
        auto glow = [&](Vector3 scale) -> GameObject& {
            auto& o = f.h.scene().CreateObject("glow");
            o.transform().setLocalScale(scale);
            o.AddComponent<SpriteRenderer>().sprite = soft();
            return o;
        };
        Drawn d;
        if (afterOthers) {
            auto& oldLabel = label("1234567", {0, 100});
            auto& oldGlow = glow({20, 30, 1});
            for (int i = 0; i < 3; ++i)
                f.draw();
            oldLabel.SetActive(false);
            oldGlow.SetActive(false);
            for (int i = 0; i < 660; ++i) // let go after ten seconds
                f.draw();
        }
        label("89", {0, -50});
        glow({18, 27, 1});
        for (int i = 0; i < 3; ++i) {
            f.draw();
            d.texturesMade += f.renderer.stats().texturesMade;
            d.layersMade += f.renderer.stats().textLayersMade;
            d.copies += f.renderer.stats().magnifiedCopies;
        }
        d.pixels.assign(static_cast<Uint8*>(f.surface->pixels),
                        static_cast<Uint8*>(f.surface->pixels) + f.surface->pitch * H);
        return d;
    };
    const Drawn fresh = pictureOf(false), again = pictureOf(true);
    EXPECT_EQ(fresh.layersMade, 1);
    EXPECT_GT(fresh.copies, 0);
    EXPECT_EQ(fresh.texturesMade, 2);
    EXPECT_EQ(again.layersMade, 1);
    EXPECT_EQ(again.copies, fresh.copies);
    EXPECT_EQ(again.texturesMade, 0) << "both taken from the spares";
    EXPECT_TRUE(again.pixels == fresh.pixels);
}

// Drawn in parts (only where something changed), cut pieces write what they write drawn whole: scaled
// hard-edged pictures written straight in (flipped, tinted, cut by the screen's edge), their copies once
// they are made, soft ones, and a mask's clip, with a small square moving over them every frame.
TEST(SdlRenderer, PicturesCutToWhatChangedDrawWhatTheyDrawWhole) {
    for (bool windowOrder : {false, true}) {
        SCOPED_TRACE(windowOrder ? "window order" : "RGBA32");
        Fixture f(true, windowOrder);
        f.renderer.setTargetSurface(f.surface);
        SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                static_cast<Uint32*>(pic->pixels)[y * pic->pitch / 4 + x] = SDL_MapRGBA(
                    pic->format, Uint8(x * 36), Uint8(y * 60), Uint8(200 - x * 20), Uint8(x != 3 ? 255 : 0));
        auto hard = std::make_shared<Sprite>();
        hard->texture = std::make_shared<Texture>(pic, "pattern");
        struct Place {
            Vector3 at, scale;
            bool flipX;
            Color tint;
        };
        for (const Place& p : {Place{{0, 0, 0}, {37, 41, 1}, false, Color::white()},
                               {{0.5f, 1.2f, 0}, {23, 17, 1}, true, Color::white()},
                               {{0.8f, -0.6f, 0}, {31, 29, 1}, false, {0.5f, 1, 0.7f, 1}},
                               {{-0.7f, 0.9f, 0}, {27, 27, 1}, false, {1, 1, 1, 0.5f}},
                               {{0.95f, 1.9f, 0}, {40, 40, 1}, false, Color::white()}}) {
            auto& o = f.h.scene().CreateObject("picture");
            o.transform().setPosition(p.at);
            o.transform().setLocalScale(p.scale);
            auto& sr = o.AddComponent<SpriteRenderer>();
            sr.sprite = hard;
            sr.flipX = p.flipX;
            sr.setColor(p.tint);
        }
        Canvas& c = f.overlay();
        GameObject& mask = f.image(c.gameObject(), {100, 300}, {90, 60}, Color::rgba8(20, 20, 20));
        mask.AddComponent<RectMask2D>();
        f.image(mask, {20, 10}, {120, 40}, Color::rgba8(200, 120, 40));
        SpriteRenderer& mover = f.sprite({-0.8f, -1.6f, 0}, Color::rgba8(255, 255, 0));
        mover.transform().setLocalScale({0.13f, 0.13f, 1});
        mover.sortingOrder = 2;
        const size_t bytes = size_t(f.surface->pitch) * H;
        int drawnInParts = 0;
        for (int i = 0; i < SdlRenderer::kSteadyFramesBeforeACopy + 40; ++i) {
            // Over the pictures, up and to the right, a pixel and a bit a frame.
            mover.transform().setPosition(
                {-0.8f + 0.013f * float(i % 150), -1.6f + 0.025f * float(i % 150), 0});
            f.draw();
            drawnInParts += f.renderer.stats().redrawn < 1;
            const std::vector<Uint8> inParts(static_cast<Uint8*>(f.surface->pixels),
                                             static_cast<Uint8*>(f.surface->pixels) + bytes);
            std::memset(f.surface->pixels, 0x5a, bytes);
            f.renderer.redrawLastFrame();
            ASSERT_EQ(std::memcmp(inParts.data(), f.surface->pixels, bytes), 0) << "frame " << i;
        }
        EXPECT_GT(drawnInParts, 40); // the rest: the square over a picture SDL scales, on a small screen
        EXPECT_GT(f.renderer.stats().magnifiedCopies, 0);
    }
}

// Hard-edged pictures scaled straight in sample each picture row once and copy its opaque runs; glows
// sample each row once and blend between their first and last visible pixel; a walk cycle's two frames
// get kept copies although each shows only half the time. Every way must give SDL's own scaled blits,
// byte for byte: holes and clear borders, magnified by whole and odd factors, shrunk, a column or a row
// wide, tinted, cut by the screen's edge, over a patterned ground, in both channel orders.
TEST(SdlRenderer, ScaledRowsAndWalkCyclesDrawAsSdlScalesThem) {
    // Pixel art with holes, a clear border and runs of every length; a strip of two such frames.
    auto art = [](int x, int y) {
        const bool shown = x > 0 && y > 0 && x < 10 && y < 8 && (x * 7 + y * 3) % 5 != 0;
        return SDL_Color{Uint8(x * 23), Uint8(y * 31), Uint8(90 + x * y), Uint8(shown ? 255 : 0)};
    };
    const auto hard = picture(11, 9, art);
    const auto strip = picture(22, 9, [&](int x, int y) { return art(x % 11, (y + x / 11) % 9); });
    const auto glow = picture(12, 10, [](int x, int y) {
        const int d = std::abs(2 * x - 11) + std::abs(2 * y - 9);
        return SDL_Color{Uint8(40 + x * 17), 250, Uint8(y * 25), Uint8(d < 14 ? 255 - d * 18 : 0)};
    });
    const auto ground = picture(W, H, [](int x, int y) {
        return SDL_Color{Uint8(x * 3), Uint8(y), Uint8((x ^ y) * 5), 255};
    });
    constexpr int kFrames = 3 * SdlRenderer::kSteadyFramesBeforeACopy;
    auto draw = [&](bool shortCuts, bool windowOrder, std::vector<Uint8>& out, bool walkerAlone = false) {
        Fixture f(true, windowOrder);
        f.renderer.setTargetSurface(f.surface);
        f.renderer.setOpaqueShortCuts(shortCuts);
        f.h.scene().CreateObject("ground").AddComponent<SpriteRenderer>().sprite = ground;
        struct Place {
            Vector3 at, scale;
            const std::shared_ptr<Sprite>* sprite;
            Color tint;
        };
        const Color white = Color::white();
        std::vector<Place> places;
        for (const Place& p : {Place{{-0.5f, 1.2f, 0}, {3, 3, 1}, &hard, white}, // whole factors
                               {{0.4f, 1.3f, 0}, {4.7f, 2.3f, 1}, &hard, white},
                               {{-0.6f, 0.5f, 0}, {0.6f, 0.7f, 1}, &hard, white}, // shrunk
                               {{0.3f, 0.4f, 0}, {0.1f, 5, 1}, &hard, white},     // a column wide
                               {{0.6f, 0.4f, 0}, {6, 0.12f, 1}, &hard, white},    // a row high
                               {{-0.2f, -0.2f, 0}, {5.3f, 4.1f, 1}, &hard, {0.6f, 1, 0.3f, 1}},
                               {{0.95f, 1.93f, 0}, {6.5f, 6.5f, 1}, &hard, white}, // cut by the edge
                               {{-0.5f, -1.0f, 0}, {7.3f, 5.9f, 1}, &glow, white},
                               {{0.5f, -1.1f, 0}, {2.4f, 3.7f, 1}, &glow, white},
                               {{0.97f, -1.95f, 0}, {5, 5, 1}, &glow, white}})
            if (!walkerAlone) places.push_back(p);
        for (const Place& p : places) {
            auto& o = f.h.scene().CreateObject("picture");
            o.transform().setPosition(p.at);
            o.transform().setLocalScale(p.scale);
            auto& sr = o.AddComponent<SpriteRenderer>();
            sr.sprite = *p.sprite;
            sr.setColor(p.tint);
            sr.sortingOrder = 1;
        }
        // A walk cycle: the strip's two frames by turns, 20 frames each, at three times their size.
        std::shared_ptr<Sprite> frames[2];
        for (int k = 0; k < 2; ++k) {
            frames[k] = std::make_shared<Sprite>(*strip);
            frames[k]->rect = {float(k * 11), 0, 11, 9};
        }
        auto& walker = f.h.scene().CreateObject("walker");
        walker.transform().setPosition({-0.3f, -0.6f, 0});
        walker.transform().setLocalScale({3, 3, 1});
        auto& sr = walker.AddComponent<SpriteRenderer>();
        sr.sortingOrder = 2;
        int fromCopies = 0;
        for (int i = 0; i < kFrames; ++i) {
            sr.sprite = frames[(i / 20) % 2];
            f.draw();
            if (i == kFrames - 1) fromCopies = f.renderer.stats().magnifiedCopies;
        }
        out.assign(static_cast<Uint8*>(f.surface->pixels),
                   static_cast<Uint8*>(f.surface->pixels) + f.surface->pitch * H);
        return fromCopies;
    };
    for (bool windowOrder : {false, true}) {
        SCOPED_TRACE(windowOrder ? "window order" : "RGBA32");
        std::vector<Uint8> sdl, ours;
        draw(false, windowOrder, sdl);
        EXPECT_EQ(draw(true, windowOrder, ours, true), 1) << "the walk cycle draws from its copies";
        draw(true, windowOrder, ours);
        ASSERT_EQ(ours.size(), sdl.size());
        int differing = 0;
        for (size_t i = 0; i < ours.size(); i += 4)
            if (std::memcmp(&ours[i], &sdl[i], windowOrder ? 3 : 4) != 0 && differing++ < 5)
                ADD_FAILURE() << "pixel " << (i / 4) % W << "," << (i / 4) / W;
        EXPECT_EQ(differing, 0);
    }
}

// Where the target is known, a text's picture is blended into it here rather than blitted by SDL: the
// same bytes as SDL's blit, for outlined and half-transparent texts over a patterned ground, cut by a
// mask and by the screen's edge, made again when the text changes, in both channel orders.
TEST(SdlRenderer, TextPicturesBlendedStraightInDrawAsSdlBlitsThem) {
    auto draw = [](bool shortCuts, bool windowOrder, int& blendedHere) {
        Fixture f(true, windowOrder);
        f.renderer.setTargetSurface(f.surface);
        f.renderer.setOpaqueShortCuts(shortCuts);
        SDL_Surface* g = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                static_cast<Uint32*>(g->pixels)[y * g->pitch / 4 + x] =
                    SDL_MapRGBA(g->format, Uint8(x * 5), Uint8(y * 3), Uint8(x ^ y), 255);
        auto ground = std::make_shared<Sprite>();
        ground->texture = std::make_shared<Texture>(g, "ground");
        f.h.scene().CreateObject("ground").AddComponent<SpriteRenderer>().sprite = ground;
        auto& c = f.overlay();
        GameObject& mask = f.image(c.gameObject(), {0, -120}, {120, 30}, Color::rgba8(20, 20, 20, 90));
        mask.AddComponent<RectMask2D>();
        struct Label {
            GameObject* parent;
            Vector2 at;
            Color colour;
            bool outline;
            int size;
        };
        std::vector<Text*> texts;
        for (const Label& l : {Label{&c.gameObject(), {0, 120}, {1, 1, 0.5f, 1}, true, 32},
                               {&c.gameObject(), {-10, 40}, {0.3f, 0.9f, 1, 0.6f}, false, 24},
                               {&c.gameObject(), {-90, 180}, {1, 1, 1, 1}, true, 40}, // cut by the edge
                               {&mask, {10, 0}, {1, 0.4f, 0.2f, 0.8f}, true, 36}}) {  // cut by the mask
            auto& o = f.h.scene().CreateObject("label", l.parent, true);
            o.transform().rect().anchoredPosition = l.at;
            o.transform().rect().sizeDelta = {200, 60};
            auto& t = o.AddComponent<Text>();
            t.fontSize = l.size;
            t.alignment = TextAnchor::MiddleCenter;
            t.setColor(l.colour);
            t.outline = l.outline;
            t.outlineWidth = 2;
            t.setText("+1234 ソウル");
            texts.push_back(&t);
        }
        blendedHere = 0;
        for (int i = 0; i < 3; ++i) {
            if (i == 2) texts[0]->setText("+98765"); // made again, drawn in parts
            f.draw();
            blendedHere += f.renderer.stats().textLayersBlendedHere;
        }
        return std::vector<Uint8>(static_cast<Uint8*>(f.surface->pixels),
                                  static_cast<Uint8*>(f.surface->pixels) + f.surface->pitch * H);
    };
    for (bool windowOrder : {false, true}) {
        SCOPED_TRACE(windowOrder ? "window order" : "RGBA32");
        int here = 0, bySdl = 0;
        const auto ours = draw(true, windowOrder, here), sdl = draw(false, windowOrder, bySdl);
#if defined(__x86_64__)
        EXPECT_GT(here, 4);
#endif
        EXPECT_EQ(bySdl, 0);
        int differing = 0;
        for (size_t i = 0; i < ours.size(); i += 4)
            if (std::memcmp(&ours[i], &sdl[i], windowOrder ? 3 : 4) != 0 && differing++ < 5)
                ADD_FAILURE() << "pixel " << (i / 4) % W << "," << (i / 4) / W;
        EXPECT_EQ(differing, 0);
    }
}

// Turned pictures drawn straight into a known target land byte for byte where SDL's triangles put them:
// hard-edged and soft, tinted, faded, additive, flipped, cut by the screen's edge and by a mask, in both
// channel orders; and the compositor, drawing only what changed, draws them as a whole frame would.
TEST(SdlRenderer, TurnedPicturesDrawnStraightInDrawAsSdlsTrianglesDo) {
    const auto soft = picture(13, 11, [](int x, int y) {
        return SDL_Color{Uint8(x * 19), Uint8(y * 23), Uint8(x * y * 5 + 9), Uint8((x * 17 + y * 29) % 256)};
    });
    const auto hard = picture(9, 14, [](int x, int y) {
        return SDL_Color{Uint8(x * 28), Uint8(255 - y * 18), Uint8(x * 7 + y * 11),
                         Uint8((x + y) % 4 ? 255 : 0)};
    });
    const auto ground = picture(W, H, [](int x, int y) {
        return SDL_Color{Uint8(x), Uint8(y), Uint8((x + y) * 3), 255};
    });
    struct Drawn {
        std::vector<Uint8> pixels;
        int turnedHere = 0;
    };
    auto draw = [&](bool windowOrder, bool shortCuts, int frames) {
        Fixture f(true, windowOrder);
        f.renderer.setTargetSurface(f.surface);
        f.renderer.setOpaqueShortCuts(shortCuts);
        f.h.scene().CreateObject("ground").AddComponent<SpriteRenderer>().sprite = ground;
        const auto additive = std::make_shared<Material>("additive");
        additive->blend = BlendMode::Additive;
        struct Place {
            Vector3 at, scale;
            float turn;
            bool soft, flipX, add;
            Color tint;
        };
        const Color white = Color::white();
        std::vector<Transform*> turning;
        for (const Place& p :
             {Place{{-0.4f, 1.1f, 0}, {8.3f, 6.1f, 1}, 17, true, false, false, white},
              {{0.5f, 1.2f, 0}, {5.2f, 7.9f, 1}, 123.4f, false, true, false, white},
              {{-0.5f, 0.1f, 0}, {4.4f, 4.4f, 1}, 211, false, false, false, {1, 0.4f, 0.7f, 1}},
              {{0.4f, -0.2f, 0}, {6.6f, 3.3f, 1}, 300.5f, true, true, false, {1, 1, 1, 0.6f}},
              {{-0.4f, -1.1f, 0}, {9.1f, 5.5f, 1}, 44.9f, true, false, true, white},
              {{0.5f, -1.2f, 0}, {5.9f, 6.3f, 1}, 77, false, false, true, {0.3f, 1, 0.6f, 0.8f}},
              {{0.3f, 0.6f, 0}, {0.6f, 0.8f, 1}, 9, false, false, false, white},      // shrunk
              {{0.95f, 1.9f, 0}, {7.7f, 7.1f, 1}, 188, true, false, false, white}}) { // cut
            auto& o = f.h.scene().CreateObject("turned");
            o.transform().setPosition(p.at);
            o.transform().setLocalScale(p.scale);
            o.transform().setEulerAngles({0, 0, p.turn});
            auto& sr = o.AddComponent<SpriteRenderer>();
            sr.sprite = p.soft ? soft : hard;
            sr.flipX = p.flipX;
            sr.setColor(p.tint);
            sr.sortingOrder = 1;
            if (p.add) sr.sharedMaterial = additive;
            turning.push_back(&o.transform());
        }
        // A turned image under a mask, on a canvas.
        Canvas& c = f.overlay();
        GameObject& mask = f.image(c.gameObject(), {-30, 40}, {90, 60}, Color::rgba8(20, 20, 20));
        mask.AddComponent<RectMask2D>();
        GameObject& icon = f.image(mask, {20, 10}, {70, 50}, Color::rgba8(255, 220, 200));
        icon.GetComponent<Image>()->sprite = hard;
        icon.transform().setEulerAngles({0, 0, 33});
        Drawn d;
        const size_t bytes = size_t(f.surface->pitch) * H;
        for (int i = 0; i < frames; ++i) {
            turning[size_t(i) % turning.size()]->setEulerAngles({0, 0, 7.3f * float(i)});
            f.draw();
            d.turnedHere += f.renderer.stats().turnedHere;
            // Drawn in parts (what changed) as a whole frame would draw it.
            const std::vector<Uint8> inParts(static_cast<Uint8*>(f.surface->pixels),
                                             static_cast<Uint8*>(f.surface->pixels) + bytes);
            std::memset(f.surface->pixels, 0x5a, bytes);
            f.renderer.redrawLastFrame();
            EXPECT_EQ(std::memcmp(inParts.data(), f.surface->pixels, bytes), 0) << "frame " << i;
        }
        d.pixels.assign(static_cast<Uint8*>(f.surface->pixels),
                        static_cast<Uint8*>(f.surface->pixels) + bytes);
        return d;
    };
    for (bool windowOrder : {false, true}) {
        SCOPED_TRACE(windowOrder ? "window order" : "RGBA32");
        for (int frames : {1, 12}) {
            const Drawn here = draw(windowOrder, true, frames), bySdl = draw(windowOrder, false, frames);
            EXPECT_EQ(bySdl.turnedHere, 0);
            EXPECT_GE(here.turnedHere, 8 * frames); // one of nine at a time may stand upright (a blit)
            // In a window's order the fourth byte is unused (not shown): three are compared.
            size_t firstOff = here.pixels.size();
            for (size_t i = 0; i < here.pixels.size() && firstOff == here.pixels.size(); ++i)
                if (here.pixels[i] != bySdl.pixels[i] && !(windowOrder && i % 4 == 3)) firstOff = i;
            EXPECT_EQ(firstOff, here.pixels.size())
                << "pixel " << (firstOff / 4) % W << "," << (firstOff / 4) / W << " after " << frames;
        }
    }
}
