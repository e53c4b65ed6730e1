#pragma once
#include "platform/core/Math.h"
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

class Scene;

// How the app wants the game scene put together.
struct GameSceneConfig {
    std::string master = "csv"; // master data loader: "csv" or "db"
    std::optional<std::string> timeUrl;
    bool headless = false;
    double saveEvery = 0; // game seconds between save writes (0: at the end of every frame that asks)
    bool debug = false;   // the options window shows the two test buttons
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
    // The game's figures for the headless report.
    static void report(nlohmann::json& out);
};
