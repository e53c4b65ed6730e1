#include "platform/render/Font.h"
#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

namespace {
const std::u32string kScreen = U"ステータスソウルオプション転生回数限界突破閉じる経験値ボール0123456789+×";

// Where each glyph of each size landed, and how tall each atlas became.
using Layout = std::vector<std::tuple<int, int, int, int>>;
Layout layoutOf(std::vector<std::unique_ptr<Font>>& fonts) {
    Layout out;
    for (auto& f : fonts) {
        for (char32_t cp : kScreen) {
            const Font::GlyphInfo& g = f->glyph(cp);
            out.emplace_back(g.atlasX, g.atlasY, g.w, g.h);
            out.emplace_back(g.advance, g.minX, g.maxY, -2);
        }
        out.emplace_back(-1, f->atlas() ? f->atlas()->h : 0, f->rasterisedCount(), 0);
    }
    return out;
}
std::vector<std::unique_ptr<Font>> sizes() {
    std::vector<std::unique_ptr<Font>> fonts;
    for (int s : {28, 34, 40, 44, 56})
        fonts.push_back(std::make_unique<Font>(Font::defaultPath(), s));
    return fonts;
}
} // namespace

// The first screen's fonts are measured and rasterised side by side; each font's metrics and atlas must
// come out exactly as when the fonts are made one after another, so the text does not depend on threads.
TEST(FontAtlas, FontsRasterisedSideBySideLayOutTheirAtlasesAsOneAfterAnother) {
    auto serial = sizes();
    ASSERT_TRUE(serial.front()->ok());
    for (auto& f : serial)
        for (char32_t cp : kScreen)
            f->glyph(cp);
    auto together = sizes();
    std::vector<std::pair<Font*, std::vector<char32_t>>> work;
    for (auto& f : together)
        work.push_back({f.get(), {kScreen.begin(), kScreen.end()}});
    Font::measureTogether(work); // as a frame does: its texts measured, then laid out, then drawn
    Font::rasteriseTogether(work);
    EXPECT_EQ(layoutOf(together), layoutOf(serial));
    for (size_t i = 0; i < serial.size(); ++i) {
        SDL_Surface* a = serial[i]->atlas();
        SDL_Surface* b = together[i]->atlas();
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->pitch, b->pitch);
        EXPECT_EQ(std::memcmp(a->pixels, b->pixels, size_t(a->pitch) * size_t(a->h)), 0) << "size " << i;
    }
}

// A size's atlas starts one row high and doubles as glyphs come; what was drawn stays where it was.
TEST(FontAtlas, TheAtlasStartsOneRowHighAndKeepsItsGlyphsAsItGrows) {
    Font f(Font::defaultPath(), 40);
    ASSERT_TRUE(f.ok());
    const Font::GlyphInfo first = f.glyph(U'転');
    ASSERT_NE(f.atlas(), nullptr);
    const int startHeight = f.atlas()->h;
    EXPECT_GE(startHeight, f.lineHeight());
    EXPECT_LT(startHeight, 256);
    std::vector<Uint8> pixels(size_t(first.w) * 4);
    auto row = [&](std::vector<Uint8>& out) {
        const auto* p = static_cast<const Uint8*>(f.atlas()->pixels) + first.atlasY * f.atlas()->pitch;
        std::memcpy(out.data(), p + first.atlasX * 4, out.size());
    };
    row(pixels);
    for (char32_t cp = U'ぁ'; cp <= U'ゖ'; ++cp)
        f.glyph(cp);
    EXPECT_GT(f.atlas()->h, startHeight);
    const Font::GlyphInfo& again = f.glyph(U'転');
    EXPECT_EQ(std::tie(again.atlasX, again.atlasY), std::tie(first.atlasX, first.atlasY));
    std::vector<Uint8> now(pixels.size());
    row(now);
    EXPECT_EQ(now, pixels);
}
