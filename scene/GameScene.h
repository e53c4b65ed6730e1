#pragma once
#include "platform/ads/AdSettings.h"
#include "platform/core/Math.h"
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
    std::optional<std::string> adsMode; // "house", "off" or "offline" over the settings' mode
    // Ad settings to use instead of the build's (tests); the mode above still applies on top.
    std::optional<AdSettings> ads;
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
};
