#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "content/ContentManifest.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/render/Resources.h"
#include "scene/GameScene.h"
#include "tests/scene/GameFixture.h"

namespace {

const std::filesystem::path kAssets = ORVANE_TEST_ASSETS;

TEST(ContentManifest, ListsEveryPieceTheGameNeedsOnce) {
    std::set<std::string> names;
    for (const ContentAsset& a : ContentManifest::all())
        EXPECT_TRUE(names.insert(a.name).second) << a.name;
    for (int t = 0; t <= 100; ++t)
        for (const std::string& n :
             {ContentManifest::standSprite(t), ContentManifest::dotTexture(t), ContentManifest::dotSprite(t)})
            EXPECT_TRUE(names.count(n)) << n;
    EXPECT_EQ(ContentManifest::inCategory("monster").size(), 64u);
    EXPECT_TRUE(names.count("monster/0") && names.count("monster/63") && !names.count("monster/64"));
    EXPECT_TRUE(names.count("stage/bg_0") && names.count("stage/bg_1"));
    EXPECT_EQ(ContentManifest::attackIcons().size(), 8u);
    EXPECT_EQ(ContentManifest::attackIcons()[0], "icon/player_attack");
    EXPECT_EQ(ContentManifest::attackIcons()[7], "icon/enemy_debuf");
    EXPECT_TRUE(names.count("icon/icon001") && names.count("icon/icon030"));
    EXPECT_TRUE(names.count("se/se_00") && names.count("se/se_37") && !names.count("se/se_38"));
    for (int r = 0; r < 5; ++r)
        EXPECT_TRUE(names.count(ContentManifest::capsule(r)));
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(names.count(ContentManifest::promotionEffect(p)));
    for (const char* n :
         {"effect/hit_tap",      "effect/hit_turn",     "effect/hit_soul",    "effect/hit_monster",
          "effect/hit_skill",    "effect/heal",         "effect/buff",        "effect/debuff",
          "effect/defeat",       "effect/defeat_boss",  "effect/levelup",     "effect/expball",
          "effect/expball_move", "effect/expball_kira", "effect/diamond",     "effect/roulette_box",
          "effect/icon_burst",   "effect/fairy",        "effect/fairy_box",   "effect/next_scene",
          "effect/result_star",  "effect/new_badge",    "effect/cutin_frame", "ui/window",
          "ui/button_normal",    "ui/button_pressed",   "ui/button_disabled", "ui/auto_on",
          "ui/auto_off"})
        EXPECT_TRUE(names.count(n)) << n;
}

TEST(ContentManifest, MetadataIsConsistent) {
    for (const ContentAsset& a : ContentManifest::all()) {
        if (a.kind == AssetKind::Sound || a.kind == AssetKind::Music) continue;
        EXPECT_EQ(a.width, a.frames * a.frame_w) << a.name;
        EXPECT_EQ(a.height, a.frame_h) << a.name;
        EXPECT_EQ(a.kind == AssetKind::Sheet, a.frames > 1) << a.name;
        if (a.kind == AssetKind::NineSlice) {
            EXPECT_LT(a.border_left + a.border_right, a.width) << a.name;
            EXPECT_LT(a.border_top + a.border_bottom, a.height) << a.name;
        }
        EXPECT_TRUE(a.pivot_x >= 0 && a.pivot_x <= 1 && a.pivot_y >= 0 && a.pivot_y <= 1) << a.name;
    }
    // Bosses are the larger pictures.
    EXPECT_EQ(ContentManifest::find("monster/47")->width, 64);
    EXPECT_EQ(ContentManifest::find("monster/48")->width, 96);
    const auto rotation = ContentManifest::musicRotation();
    ASSERT_GE(rotation.size(), 5u);
    for (const ContentAsset* m : rotation)
        EXPECT_FALSE(m->title.empty()) << m->name;
    ASSERT_NE(ContentManifest::gachaMusic(), nullptr);
    EXPECT_EQ(ContentManifest::find("chara/stand_12")->path(), "sprites/chara/stand_12.png");
    EXPECT_EQ(ContentManifest::find("se/se_03")->path(), "se/se_03.wav");
    EXPECT_EQ(ContentManifest::find("nothing/here"), nullptr);
}

// The scene and the sprite tables name their pieces partly through the manifest and partly as written
// names; the running game, through the tutorial life, the reincarnation and its gacha show and back into
// battle, must find every one of them in the built pack.
TEST(ContentManifest, TheRunningGameAsksOnlyForPiecesThePackHas) {
    Resources::clearCache(); // a name looked up earlier in this process would not be logged again
    AudioClip::clearCache();
    LogCapture log;
    {
        GameFixture game;
        GameScene::setAutoMode(true); // the auto button also steps through the gacha show
        game.advanceSeconds(120);
        EXPECT_GE(game.manager().tensei_num, 1);
        EXPECT_GT(game.manager().now_stage, 1); // fighting again in the new life
    }
    EXPECT_EQ(log.count("missing picture"), 0) << log.text();
    EXPECT_EQ(log.count("missing sound"), 0) << log.text();
    Resources::clearCache();
    AudioClip::clearCache();
}

// Every picture of the built pack decodes through SDL_image at its listed size, and no picture or
// frame of a sheet is blank.
TEST(ContentPackFiles, EveryPictureDecodesAtItsListedSize) {
    for (const ContentAsset& a : ContentManifest::all()) {
        if (a.kind == AssetKind::Sound || a.kind == AssetKind::Music) continue;
        const std::filesystem::path p = kAssets / a.path();
        ASSERT_TRUE(std::filesystem::exists(p)) << p;
        SDL_Surface* s = IMG_Load(p.c_str());
        ASSERT_NE(s, nullptr) << p << ": " << IMG_GetError();
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->w, a.width) << a.name;
        EXPECT_EQ(c->h, a.height) << a.name;
        for (int f = 0; f < a.frames && c->w == a.width; ++f) {
            int opaque = 0;
            for (int y = 0; y < c->h; ++y)
                for (int x = f * a.frame_w; x < (f + 1) * a.frame_w; ++x)
                    opaque += static_cast<const uint8_t*>(c->pixels)[y * c->pitch + x * 4 + 3] > 0;
            EXPECT_GT(opaque, 0) << a.name << " frame " << f << " is blank";
        }
        SDL_FreeSurface(c);
    }
}

} // namespace

// The now-playing title is read in a Japanese interface: every track, the gacha's too, has a Japanese
// title (the asset names stay as they are).
TEST(ContentManifest, MusicTitlesAreJapanese) {
    auto tracks = ContentManifest::musicRotation();
    tracks.push_back(ContentManifest::gachaMusic());
    for (const ContentAsset* m : tracks) {
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->title.empty()) << m->name;
        bool latin = false, wide = false;
        for (unsigned char c : m->title) {
            latin |= std::isalpha(c) != 0;
            wide |= c >= 0xE3; // the lead byte of kana and most kanji in UTF-8
        }
        EXPECT_FALSE(latin) << m->name << ": " << m->title;
        EXPECT_TRUE(wide) << m->name << ": " << m->title;
    }
}
