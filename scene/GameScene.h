#pragma once
#include "platform/ads/AdSettings.h"
#include "platform/core/Math.h"
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

class GameObject;
class Scene;

// How the app wants the game scene put together.
struct GameSceneConfig {
    std::string master = "csv"; // master data loader: "csv" or "db"
    std::optional<std::string> timeUrl;
    bool headless = false;
    double saveEvery = 0; // game seconds between save writes (0: at the end of every frame that asks)
    bool debug = false;   // the options window shows the two test buttons
    std::optional<std::string> adsMode; // "house", "off" or "offline" over the settings' mode
    // Ad settings to use instead of the build's (tests); the mode above still applies on top.
    std::optional<AdSettings> ads;
};

// The game's figures that balance work follows over a long run, read at any frame.
struct GameFigures {
    int32_t now_stage = 1, max_stage = 1, level = 1, diamond_num = 0, souls = 0;
    int32_t tensei_num = 0, forced_tensei_num = 0, limit_breaks_bought = 0, hero_break_through = 0;
    int64_t diamonds_gained = 0, diamonds_spent = 0, fairy_diamonds = 0;
    bool is_tutorial = true, hero_dead = false, is_game_wait = false;
    double hero_atk = 0, hero_def = 0, hero_max_hp = 0, monster_atk = 0, monster_max_hp = 0;
};

// What a player can tap besides the battle field.
enum class TapTarget {
    ForcedTensei,        // the forced-reincarnation button of the bottom panel
    ForcedTenseiConfirm, // "はい" in its confirmation window
    Fairy,               // the fairy while it crosses the screen (and nothing covers her)
    AdControl,       // the fairy's offer's watch button, or a full-screen ad's close once it can be closed
    HeroLimitBreak,  // the limit-break button of the hero's status window
    SoulLimitBreak,  // the limit-break button of the least broken soul among the rows in view
    StatusWindowTab, // the tab that opens the status window
    SoulListTab,     // the tab that opens the soul list
    MenuClose,       // the close control of the open menu window
};

// Builds the one game scene: every object, template, reference and layout the game needs.
class GameScene {
public:
    static void build(Scene& scene, const GameSceneConfig& config);
    // Why no game was started (broken master data), or empty.
    static const std::string& startupError();
    // Where a finger taps the battle field, in screen pixels (lower-left origin).
    static Vector2 battleFieldPoint();
    static void setAutoMode(bool on);
    // Shares, as the share button does.
    static void share();
    // Where a player who sees the fairy taps her now (screen pixels), if she can be tapped and nothing
    // covers her.
    static std::optional<Vector2> fairyPoint();
    // How many times the fairy has come so far.
    static int fairyVisits();
    // The control a player presses next while an ad or the fairy's offer is on screen: the offer's watch
    // button, or the close control of a full-screen ad once it can be closed.
    static std::optional<Vector2> adControlPoint();
    // A UI object's middle in screen pixels (lower-left origin), where a finger presses it.
    static std::optional<Vector2> screenPointOf(GameObject& o);
    // The game's figures for the headless report.
    static void report(nlohmann::json& out);
    static GameFigures figures();
    // Where a finger taps `target` right now (screen pixels, lower-left origin), or nothing when this
    // build has no such control or it cannot be tapped at the moment (hidden, or not interactable).
    static std::optional<Vector2> tapPoint(TapTarget target);
    // Whether this build of the game has the control at all.
    static bool inBuild(TapTarget target);
    // The limit-break count of the soul whose row's button `tapPoint(SoulLimitBreak)` gives, or -1.
    static int soulLimitBreakCount();
};
