#include "content/ContentManifest.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// fmt holds one "%d", "%0<w>d" or "%<w>d" (the names below); written by hand, as printf was a fifth of
// building the list at start.
std::string num(const char* fmt, int v) {
    const char* pc = std::strchr(fmt, '%');
    if (!pc) return fmt;
    const char* p = pc + 1;
    const bool zeros = *p == '0';
    if (zeros) ++p;
    size_t width = 0;
    while (*p >= '0' && *p <= '9')
        width = width * 10 + static_cast<size_t>(*p++ - '0');
    if (*p != 'd' || v < 0) { // not a form the names use: printf says it
        char buf[64];
        std::snprintf(buf, sizeof buf, fmt, v);
        return buf;
    }
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    const auto n = static_cast<size_t>(end - digits);
    const char* rest = p + 1;
    // Sized once: a name longer than the string's own room is then allocated once, not twice.
    std::string out;
    out.reserve(static_cast<size_t>(pc - fmt) + std::max(width, n) + std::strlen(rest));
    out.append(fmt, pc);
    if (n < width) out.append(width - n, zeros ? '0' : ' ');
    out.append(digits, n);
    out += rest;
    return out;
}

struct Builder {
    std::vector<ContentAsset> list;

    // Names come by value: most are made for the call, and are moved into the list. Each entry is made in
    // its place in the list.
    ContentAsset& sprite(std::string name, std::string_view cat, int w, int h, float px = 0.5f,
                         float py = 0.5f) {
        ContentAsset& a = list.emplace_back();
        a.name = std::move(name);
        a.category = cat;
        a.width = a.frame_w = w;
        a.height = a.frame_h = h;
        a.pivot_x = px;
        a.pivot_y = py;
        return a;
    }
    ContentAsset& sheet(std::string name, std::string_view cat, int frames, int fw, int fh, float fps,
                        bool loop, float px = 0.5f, float py = 0.5f) {
        ContentAsset& a = sprite(std::move(name), cat, fw * frames, fh, px, py);
        a.kind = AssetKind::Sheet;
        a.frames = frames;
        a.frame_w = fw;
        a.fps = fps;
        a.loop = loop;
        return a;
    }
    ContentAsset& nine(std::string name, int w, int h, int l, int t, int r, int b) {
        ContentAsset& a = sprite(std::move(name), "ui", w, h);
        a.kind = AssetKind::NineSlice;
        a.border_left = l;
        a.border_top = t;
        a.border_right = r;
        a.border_bottom = b;
        return a;
    }
    void sound(std::string name, std::string_view cat, AssetKind kind, std::string_view title = {}) {
        ContentAsset& a = list.emplace_back();
        a.name = std::move(name);
        a.category = cat;
        a.kind = kind;
        a.title = title;
    }
};

std::vector<ContentAsset> build() {
    Builder b;
    b.list.reserve(640); // about 600 pieces: no copies while the list grows
    // Characters: the standing picture, the fighting figure (two frames, facing right) and the soul-row
    // icon for every texture id.
    for (int t = 0; t < ContentManifest::kCharacterTextures; ++t) {
        b.sprite(ContentManifest::standSprite(t), "chara", 96, 128, 0.5f, 1.0f);
        b.sheet(ContentManifest::dotTexture(t), "chara", 2, 32, 32, 3, true, 0.5f, 0.94f);
        b.sprite(ContentManifest::dotSprite(t), "chara", 32, 32);
    }
    // Monsters face left; bosses are larger. The pivot is at their feet.
    for (int i = 0; i < ContentManifest::kMonsters; ++i) {
        const int s = i < ContentManifest::kRegularMonsters ? 64 : 96;
        b.sprite(ContentManifest::monsterSprite(i), "monster", s, s, 0.5f, 0.94f);
    }
    for (int i = 0; i < ContentManifest::kStageBackgrounds; ++i)
        b.sprite(ContentManifest::stageBackground(i), "stage", 270, 480);
    for (const std::string& n : ContentManifest::attackIcons())
        b.sprite(n, "icon", 32, 32);
    for (int i = 1; i <= ContentManifest::kItemIcons; ++i)
        b.sprite(ContentManifest::itemIcon(i), "icon", 32, 32);

    // Effects: horizontal strips.
    b.sheet("effect/hit_tap", "effect", 6, 48, 48, 24, false);
    b.sheet("effect/hit_turn", "effect", 6, 48, 48, 24, false);
    b.sheet("effect/hit_soul", "effect", 6, 40, 40, 24, false);
    b.sheet("effect/hit_monster", "effect", 6, 48, 48, 24, false);
    b.sheet("effect/hit_skill", "effect", 8, 96, 96, 20, false);
    b.sheet("effect/heal", "effect", 8, 64, 64, 14, false);
    b.sheet("effect/buff", "effect", 8, 64, 64, 14, false);
    b.sheet("effect/debuff", "effect", 8, 64, 64, 14, false);
    b.sheet("effect/defeat", "effect", 8, 64, 64, 16, false);
    b.sheet("effect/defeat_boss", "effect", 10, 128, 128, 14, false);
    b.sheet("effect/levelup", "effect", 8, 64, 64, 12, false);
    b.sheet("effect/expball", "effect", 4, 16, 16, 10, true);
    b.sheet("effect/expball_move", "effect", 4, 16, 16, 16, true);
    b.sheet("effect/expball_kira", "effect", 6, 24, 24, 16, false);
    b.sheet("effect/diamond", "effect", 6, 16, 16, 10, true);
    // Roulette box: frame 0 is the closed box ("WAIT"), the rest the opening ("PLAY").
    b.sheet("effect/roulette_box", "effect", 6, 48, 48, 12, false);
    b.sheet("effect/icon_burst", "effect", 6, 32, 32, 20, false);
    // Fairy: flapping ("NORMAL"), then the tapped fall ("DOWN"); "box" is the gift she carries.
    b.sheet("effect/fairy", "effect", 4, 48, 48, 10, true);
    b.sheet("effect/fairy_down", "effect", 4, 48, 48, 8, false);
    b.sprite("effect/fairy_box", "effect", 20, 20);
    for (int r = 0; r < ContentManifest::kRarities; ++r)
        b.sprite(ContentManifest::capsule(r), "effect", 40, 48);
    for (int p = 0; p < 3; ++p)
        b.sheet(ContentManifest::promotionEffect(p), "effect", 8, 128, 128, 12, true);
    b.sheet("effect/next_scene", "effect", 8, 128, 128, 12, true);
    b.sheet("effect/result_star", "effect", 4, 32, 32, 8, true);
    b.sprite("effect/new_badge", "effect", 40, 20);
    b.sprite("effect/cutin_frame", "effect", 270, 96);

    // UI skin: warm dark-blue panels with gold trim.
    b.nine("ui/window", 48, 48, 16, 16, 16, 16);
    b.nine("ui/window_title", 64, 24, 10, 10, 10, 10);
    b.nine("ui/panel", 32, 32, 8, 8, 8, 8);
    b.nine("ui/row", 64, 32, 10, 10, 10, 10);
    b.nine("ui/button_normal", 48, 24, 8, 8, 8, 8);
    b.nine("ui/button_pressed", 48, 24, 8, 8, 8, 8);
    b.nine("ui/button_disabled", 48, 24, 8, 8, 8, 8);
    b.sprite("ui/close_button", "ui", 24, 24);
    b.nine("ui/hpbar_frame", 64, 12, 5, 5, 5, 5);
    b.sprite("ui/hpbar_fill", "ui", 60, 8, 0.0f, 0.5f);
    b.sprite("ui/hpbar_back", "ui", 60, 8, 0.0f, 0.5f);
    b.sprite("ui/enemy_hpbar_fill", "ui", 60, 8, 0.0f, 0.5f);
    b.nine("ui/expbar_frame", 64, 12, 5, 5, 5, 5);
    b.sprite("ui/expbar_fill", "ui", 60, 8, 0.0f, 0.5f);
    b.nine("ui/gauge_frame", 48, 8, 3, 3, 3, 3);
    b.sprite("ui/gauge_fill", "ui", 46, 6, 0.0f, 0.5f);
    b.sprite("ui/skill_gauge_fill", "ui", 46, 6, 0.0f, 0.5f);
    b.nine("ui/tab_on", 48, 20, 6, 6, 6, 6);
    b.nine("ui/tab_off", 48, 20, 6, 6, 6, 6);
    b.sprite("ui/toggle_on", "ui", 32, 16);
    b.sprite("ui/toggle_off", "ui", 32, 16);
    b.nine("ui/slider_track", 64, 8, 4, 3, 4, 3);
    b.nine("ui/slider_fill", 64, 8, 4, 3, 4, 3);
    b.sprite("ui/slider_knob", "ui", 14, 14);
    b.nine("ui/dropdown", 64, 20, 6, 6, 18, 6);
    b.nine("ui/dropdown_list", 48, 48, 6, 6, 6, 6);
    b.nine("ui/dropdown_item", 48, 16, 4, 4, 4, 4);
    b.sprite("ui/dropdown_arrow", "ui", 10, 8);
    b.nine("ui/counter_diamond", 80, 20, 22, 6, 8, 6);
    b.nine("ui/counter_stage", 80, 20, 22, 6, 8, 6);
    b.sprite("ui/diamond_icon", "ui", 16, 16);
    b.sprite("ui/auto_off", "ui", 40, 20);
    b.sprite("ui/auto_on", "ui", 40, 20);
    b.sprite("ui/skill_button", "ui", 48, 48);
    b.sprite("ui/skill_glow", "ui", 64, 64);
    b.sprite("ui/star_small", "ui", 9, 9);
    b.sprite("ui/star_small_empty", "ui", 9, 9);
    for (int r = 0; r < ContentManifest::kRarities; ++r)
        b.sprite(num("ui/soul_frame_%d", r), "ui", 36, 36);

    // The house ads' creatives: a banner strip, a full-screen card and the video's three scenes.
    b.sprite("ads/banner", "ads", 360, 48);
    b.sprite("ads/interstitial", "ads", 240, 400);
    for (int i = 0; i < 3; ++i)
        b.sprite(num("ads/video_%d", i), "ads", 240, 400);

    for (int i = 0; i < ContentManifest::kSoundEffects; ++i)
        b.sound(ContentManifest::soundEffect(i), "se", AssetKind::Sound);
    // Rotation tracks in order, then the gacha track; the titles are what the player reads after "♪".
    b.sound("bgm/Harbor_of_Dawn", "bgm", AssetKind::Music, "夜明けの港");
    b.sound("bgm/Whispering_Woods", "bgm", AssetKind::Music, "ささやきの森");
    b.sound("bgm/Ember_Road", "bgm", AssetKind::Music, "残り火の街道");
    b.sound("bgm/Starlit_Ruins", "bgm", AssetKind::Music, "星明かりの遺跡");
    b.sound("bgm/Festival_of_Wings", "bgm", AssetKind::Music, "翼の祭り");
    b.sound("bgm/gacha", "bgm", AssetKind::Music, "魂の輪廻");
    return std::move(b.list);
}

} // namespace

std::string ContentAsset::path() const {
    if (kind == AssetKind::Music) return name + ".ogg"; // streamed, never decoded whole
    if (kind == AssetKind::Sound) return name + ".wav";
    return "sprites/" + name + ".png";
}

const std::vector<ContentAsset>& ContentManifest::all() {
    static const std::vector<ContentAsset> list = build();
    return list;
}

namespace {
uint64_t hashName(std::string_view s) {
    uint64_t h = 1469598103934665603u; // FNV-1a: the names are short
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return h;
}

// Open addressing over the list's numbers (plus one; zero is an empty slot), at most half full: built in
// one allocation, where a node-based map would make one per name.
struct NameIndex {
    std::vector<uint32_t> slots;
    size_t mask = 0;

    explicit NameIndex(const std::vector<ContentAsset>& list) {
        size_t size = 16;
        while (size < list.size() * 2)
            size *= 2;
        slots.assign(size, 0);
        mask = size - 1;
        for (size_t i = 0; i < list.size(); ++i) {
            size_t at = hashName(list[i].name) & mask;
            while (slots[at] != 0 && list[slots[at] - 1].name != list[i].name)
                at = (at + 1) & mask;
            slots[at] = static_cast<uint32_t>(i + 1); // a name listed twice finds its last entry
        }
    }
    const ContentAsset* find(const std::vector<ContentAsset>& list, std::string_view name) const {
        for (size_t at = hashName(name) & mask; slots[at] != 0; at = (at + 1) & mask)
            if (list[slots[at] - 1].name == name) return &list[slots[at] - 1];
        return nullptr;
    }
};
} // namespace

const ContentAsset* ContentManifest::find(const std::string& name) {
    static const NameIndex index(all());
    return index.find(all(), name);
}

std::vector<const ContentAsset*> ContentManifest::inCategory(const std::string& category) {
    std::vector<const ContentAsset*> out;
    for (const ContentAsset& a : all())
        if (a.category == category) out.push_back(&a);
    return out;
}

const std::vector<std::string>& ContentManifest::categories() {
    static const std::vector<std::string> c = {"chara", "monster", "stage", "icon", "effect",
                                               "ui",    "ads",     "se",    "bgm"};
    return c;
}

std::string ContentManifest::standSprite(int t) {
    return num("chara/stand_%d", t);
}
std::string ContentManifest::dotTexture(int t) {
    return num("chara/dot_%d", t);
}
std::string ContentManifest::dotSprite(int t) {
    return num("chara/dotsprite_%d", t);
}
std::string ContentManifest::monsterSprite(int i) {
    return num("monster/%d", i);
}
std::string ContentManifest::stageBackground(int i) {
    return num("stage/bg_%d", i);
}
std::string ContentManifest::itemIcon(int n) {
    return num("icon/icon%03d", n);
}
std::string ContentManifest::capsule(int r) {
    return num("effect/capsule_%d", r);
}
std::string ContentManifest::promotionEffect(int p) {
    return num("effect/promotion_%d", p);
}
std::string ContentManifest::soundEffect(int i) {
    return num("se/se_%02d", i);
}

const std::vector<std::string>& ContentManifest::attackIcons() {
    static const std::vector<std::string> n = {"icon/player_attack", "icon/player_heal",  "icon/player_buf",
                                               "icon/player_debuf",  "icon/enemy_attack", "icon/enemy_heal",
                                               "icon/enemy_buf",     "icon/enemy_debuf"};
    return n;
}

std::vector<const ContentAsset*> ContentManifest::musicRotation() {
    std::vector<const ContentAsset*> out;
    for (const ContentAsset* a : inCategory("bgm"))
        if (a->name != "bgm/gacha") out.push_back(a);
    return out;
}

const ContentAsset* ContentManifest::gachaMusic() {
    return find("bgm/gacha");
}
