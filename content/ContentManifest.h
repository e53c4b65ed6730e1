#pragma once
#include <string>
#include <vector>

enum class AssetKind {
    Sprite,    // one picture
    Sheet,     // a horizontal strip of equal frames
    NineSlice, // a picture stretched by its borders
    Sound,     // a sound effect clip
    Music,     // a music track
};

// One piece of the content pack as the game asks for it.
struct ContentAsset {
    std::string name;     // resource name, e.g. "chara/stand_12", "se/se_03", "bgm/Harbor_of_Dawn"
    std::string category; // chara, monster, stage, icon, effect, ui, se, bgm
    AssetKind kind = AssetKind::Sprite;
    int width = 0, height = 0;                // whole picture in pixels
    int frames = 1, frame_w = 0, frame_h = 0; // frames of a sheet (1 for a plain picture)
    int border_left = 0, border_top = 0, border_right = 0, border_bottom = 0; // nine-slice borders
    float pivot_x = 0.5f, pivot_y = 0.5f; // fraction of the frame from its left and its top
    float fps = 0;                        // playback speed of a sheet, frames per second
    bool loop = false;                    // a sheet that repeats (otherwise it plays once)
    std::string title;                    // music: the name shown after "♪"

    // File path relative to the assets folder: sprites/<name>.png, or <name>.wav for sounds.
    std::string path() const;
};

// The one list of every asset name the game may ask for. The scene takes some names from here and
// writes others out, so each of those must be listed too; a file with the same path made by an artist
// replaces the generated piece.
class ContentManifest {
public:
    static constexpr int kCharacterTextures = 101; // texutre_id 0 (starting hero) .. 100
    static constexpr int kMonsters = 64;
    static constexpr int kRegularMonsters = 48; // 0..47 regular, 48..63 bosses
    static constexpr int kStageBackgrounds = 2;
    // The row (from the top of a 480-row stage background) where its ground begins: the fighters and
    // the souls stand below it.
    static constexpr int kStageGroundRow = 140;
    static constexpr int kItemIcons = 30;
    static constexpr int kSoundEffects = 38;
    static constexpr int kRarities = 5;

    static const std::vector<ContentAsset>& all();
    static const ContentAsset* find(const std::string& name);
    static std::vector<const ContentAsset*> inCategory(const std::string& category);
    static const std::vector<std::string>& categories();

    static std::string standSprite(int texutre_id);
    static std::string dotTexture(int texutre_id);
    static std::string dotSprite(int texutre_id);
    static std::string monsterSprite(int index);
    static std::string stageBackground(int index);
    // "player_attack", ..., "enemy_debuf" in the roulette's order.
    static const std::vector<std::string>& attackIcons();
    static std::string itemIcon(int number);            // 1..30 -> "icon/icon001"
    static std::string capsule(int rare);               // 0..4
    static std::string promotionEffect(int promotions); // 0..2
    static std::string soundEffect(int index);
    // The rotation tracks in order, then the gacha track.
    static std::vector<const ContentAsset*> musicRotation();
    static const ContentAsset* gachaMusic();
};
