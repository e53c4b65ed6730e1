#include "scene/GameScene.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include <nlohmann/json.hpp>

void GameScene::build(Scene& scene, const GameSceneConfig&) {
    scene.BeginLoad();
    scene.CreateObject("Main Camera").tag = "MainCamera";
    scene.EndLoad();
}

Vector2 GameScene::battleFieldPoint() {
    return {Screen::width() * 0.5f, Screen::height() * 0.55f};
}

void GameScene::setAutoMode(bool) {}

void GameScene::report(nlohmann::json&) {}
