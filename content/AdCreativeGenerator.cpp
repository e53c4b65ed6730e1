#include "content/AdCreativeGenerator.h"
#include "content/BackgroundGenerator.h"
#include "content/CharacterDesign.h"
#include "content/CharacterGenerator.h"
#include "content/MonsterGenerator.h"
#include "content/PixelFont.h"

using namespace content;

namespace {
const Rgba kGold = hex(0xf0c040);
const Rgba kNight = hex(0x141028);
const Rgba kCream = hex(0xfaf0dc);

const CharacterDesign& design(int texture) {
    const auto& all = CharacterDesign::all();
    for (const CharacterDesign& d : all)
        if (d.texutre_id == texture) return d;
    return all.front();
}

// Text with a dark rim, so it reads on any picture.
void label(Image& im, int x, int y, const std::string& s, Rgba c, int scale) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) PixelFont::draw(im, x + dx * scale, y + dy * scale, s, kNight, scale);
    PixelFont::draw(im, x, y, s, c, scale);
}
void centred(Image& im, int y, const std::string& s, Rgba c, int scale) {
    label(im, (im.width() - PixelFont::width(s, scale)) / 2, y, s, c, scale);
}
void frame(Image& im, Rgba c, int t) {
    im.fillRect(0, 0, im.width(), t, c);
    im.fillRect(0, im.height() - t, im.width(), t, c);
    im.fillRect(0, 0, t, im.height(), c);
    im.fillRect(im.width() - t, 0, t, im.height(), c);
}
// A card's picture: a stretch of a stage background.
Image scenery(int stage, int dy) {
    return BackgroundGenerator::background(stage).crop(15, dy, 240, 400);
}
void darken(Image& im, int y0, int y1, uint8_t a) {
    im.blendRect(0, y0, im.width(), y1 - y0, withAlpha(kNight, a));
}

Image banner() {
    Image im(360, 48);
    for (int y = 0; y < im.height(); ++y)
        im.fillRect(0, y, im.width(), 1, mix(hex(0x2a2050), kNight, y * 256 / im.height()));
    frame(im, kGold, 2);
    // Three heroes of the game march in from the left, a slime waits on the right.
    for (int i = 0; i < 3; ++i) {
        const Image dot = CharacterGenerator::dot(design(i * 17 + 1)).crop(0, 0, 32, 32);
        im.blit(dot, 6 + i * 26, 10);
    }
    const Image slime = MonsterGenerator::monster(0);
    im.blit(slime.crop(16, 24, 32, 32), 318, 10);
    label(im, 96, 8, "ORVANE", kGold, 3);
    label(im, 98, 30, "REINCARNATION RPG", kCream, 1);
    // The "play" badge.
    im.fillRect(236, 12, 72, 24, hex(0xd04a6a));
    frame(im, kGold, 2);
    label(im, 246, 18, "PLAY", kCream, 2);
    return im;
}

Image card() {
    Image im = scenery(0, 40);
    darken(im, 0, 110, 150);
    centred(im, 24, "VELMARIS", kCream, 2);
    centred(im, 44, "ORVANE", kGold, 6);
    // The hero in front, a boss behind.
    im.blit(MonsterGenerator::monster(48), 10, 150);
    im.blit(CharacterGenerator::stand(design(100)), 130, 240);
    darken(im, 360, 400, 170);
    centred(im, 372, "FREE TO PLAY", kCream, 2);
    frame(im, kGold, 3);
    return im;
}

Image videoScene(int i) {
    Image im = scenery(i == 1 ? 1 : 0, i == 2 ? 80 : 20);
    switch (i) {
    case 0: // the first life: a slime on the meadow
        im.blit(MonsterGenerator::monster(0).scaled(2), -10, 180);
        im.blit(CharacterGenerator::stand(design(1)), 140, 250);
        centred(im, 30, "TAP TO FIGHT", kGold, 3);
        break;
    case 1: // a boss in the ruins, and a legend of a hero
        im.blit(MonsterGenerator::monster(60), 10, 120);
        im.blit(CharacterGenerator::stand(design(99)), 136, 250);
        centred(im, 30, "BEAT THE BOSS", kGold, 3);
        break;
    default: // every life becomes a soul that fights beside you
        for (int k = 0; k < 5; ++k)
            im.blit(CharacterGenerator::dot(design(k * 20 + 5)).crop(0, 0, 32, 32).scaled(2), 8 + k * 46,
                    200 + (k % 2) * 40);
        centred(im, 30, "COLLECT SOULS", kGold, 3);
        break;
    }
    darken(im, 350, 400, 170);
    centred(im, 366, "ORVANE", kCream, 4);
    frame(im, kGold, 3);
    return im;
}
} // namespace

PictureSet AdCreativeGenerator::generateAll() {
    PictureSet out;
    out.emplace_back("ads/banner", banner());
    out.emplace_back("ads/interstitial", card());
    for (int i = 0; i < 3; ++i)
        out.emplace_back("ads/video_" + std::to_string(i), videoScene(i));
    return out;
}
