/*
 * Lays out short texts and checks glyph positions, line breaks, alignment and how often layout and
 * rasterising are done. Glyph boxes are measured from the rectangle's centre with y upwards, so a
 * label 200 wide runs from x -100 to 100. Reading glyphs or lineCount after a change must give the
 * new layout without a frame in between.
 */
#include "platform/ui/Text.h"
#include "platform/render/Font.h"
#include "tests/platform/UiFixture.h"
#include <gtest/gtest.h>

namespace {
// Makes a label on the fixture's canvas. The scene owns the object, so the reference is good only
// while ui lives.
Text& label(UiFixture& ui, Vector2 size, std::string_view s) {
    auto& o = ui.h.scene().CreateObject("label", ui.canvasObject, true);
    o.transform().rect().sizeDelta = size;
    auto& t = o.AddComponent<Text>();
    t.fontSize = 32;
    t.setText(s);
    return t;
}
} // namespace

TEST(Text, JapaneseTextIsLaidOutOneGlyphPerCharacterFromTheFontsMetrics) {
    UiFixture ui;
    auto& t = label(ui, {1000, 100}, "転生回数 12");
    ASSERT_TRUE(t.font().ok());
    // Four kanji, the space and two digits: the space has an entry too.
    ASSERT_EQ(t.glyphs().size(), 7u);
    EXPECT_EQ(t.glyphs()[0].codepoint, U'転');
    EXPECT_EQ(t.glyphs()[6].codepoint, U'2');
    // Left to right without overlap, starting at the rectangle's left edge.
    EXPECT_FLOAT_EQ(t.glyphs()[0].box.x, -500);
    for (size_t i = 1; i < t.glyphs().size(); ++i)
        EXPECT_GE(t.glyphs()[i].box.x, t.glyphs()[i - 1].box.x + t.glyphs()[i - 1].box.width - 0.01f);
    EXPECT_GT(t.preferredWidth(), 32 * 5);
}

TEST(Text, TheSameTextIsNotLaidOutAgainAndGlyphsAreRasterisedOnce) {
    UiFixture ui;
    auto& t = label(ui, {400, 100}, "12345");
    // Asked for before each reading of the version, so that any layout still due has been done by
    // then.
    t.glyphs();
    int v = t.layoutVersion();
    t.setText("12345");
    t.glyphs();
    EXPECT_EQ(t.layoutVersion(), v);
    t.setText("54321");
    t.glyphs();
    EXPECT_EQ(t.layoutVersion(), v + 1);

    Font& f = t.font();
    // A string literal ends in a zero character and this loop visits it too; so does the loop
    // below, which therefore asks for nothing new.
    for (char32_t c : U"0123456789")
        f.glyph(c);
    int n = f.rasterisedCount(), atlas = f.atlasVersion();
    for (int frame = 0; frame < 100; ++frame)
        for (char32_t c : U"9876543210")
            f.glyph(c);
    EXPECT_EQ(f.rasterisedCount(), n);
    EXPECT_EQ(f.atlasVersion(), atlas);
}

TEST(Text, LinesWrapAtTheRectangleAndAlignWithinIt) {
    UiFixture ui;
    auto& t = label(ui, {200, 300}, "ああああああああ"); // wider than 200
    EXPECT_GT(t.lineCount(), 1);
    for (auto& g : t.glyphs())
        EXPECT_LE(g.box.x + g.box.width, 100.01f);
    // A change of this field alone, with the text untouched, must lead to a new layout.
    t.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(t.lineCount(), 1);

    t.setText("x");
    t.alignment = TextAnchor::MiddleCenter;
    const auto& g = t.glyphs()[0];
    EXPECT_NEAR(g.box.x + g.box.width / 2, 0, 0.51f);
    t.alignment = TextAnchor::LowerRight;
    // Right-aligned, the glyph ends at half of 200.
    EXPECT_NEAR(t.glyphs()[0].box.x + t.glyphs()[0].box.width, 100, 0.01f);
    t.setText("a\nb\nc");
    t.alignment = TextAnchor::UpperLeft;
    EXPECT_EQ(t.lineCount(), 3);
    // y grows upwards, so the glyph of the higher line has the larger y.
    EXPECT_GT(t.glyphs()[0].box.y, t.glyphs()[1].box.y);
}

TEST(Text, BrokenUtf8ShowsAReplacementCharacterInsteadOfReadingPastTheEnd) {
    size_t i = 0;
    std::string s = "\xE8\xBB"; // a three-byte character cut short
    EXPECT_EQ(Font::nextCodepoint(s, i), 0xFFFDu);
    EXPECT_LE(i, s.size());
    // nextCodepoint moves the index past what it read, so it is set back for the second string.
    i = 0;
    std::string ok = "\xE8\xBB\xA2";
    EXPECT_EQ(Font::nextCodepoint(ok, i), U'転');
    EXPECT_EQ(i, 3u);
}
