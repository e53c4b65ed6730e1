/*
 * Compares the screen's size and density with remembered values and, on a change, refreshes the
 * game state first, then the cameras, then the layout adapters. The order matters because adapters
 * read the shape code and banner height from the game state.
 */
#include "screen/ScreenShapeWatcher.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "screen/CameraConfig.h"
#include "screen/RatioParent.h"
#include <string>

void ScreenShapeWatcher::Awake() {
    remember();
}

void ScreenShapeWatcher::remember() {
    width_ = Screen::width();
    height_ = Screen::height();
    dpi_ = Screen::dpi();
    if (GameManager* gm = GameManager::Instance()) {
        code_ = gm->aspect_ratio;
        ad_height_ = gm->adHeight();
    }
}

void ScreenShapeWatcher::check() {
    if (Screen::width() == width_ && Screen::height() == height_ && Screen::dpi() == dpi_) return;
    Scene* scene = Scene::current();
    GameManager* gm = GameManager::Instance();
    // Nothing is remembered on this path, so the next check sees the same difference and tries
    // again.
    if (!scene || !gm) return;
    // Saved first, because remember() overwrites both members.
    const int oldCode = code_;
    const float oldAd = ad_height_;
    gm->checkAspectRatio();
    remember();
    scene->ForEachObjectOfType<CameraConfig>([](CameraConfig* c) { c->apply(); }, true);
    // A resize that keeps the shape code and banner height ends here, with the viewports fitted
    // but no new layout.
    if (code_ == oldCode && ad_height_ == oldAd) return;
    ++relayouts;
    Log::info("screen " + std::to_string(width_) + "x" + std::to_string(height_) + ": shape code " +
              std::to_string(oldCode) + " -> " + std::to_string(code_) + ", layout again");
    scene->ForEachObjectOfType<AspectParent>([](AspectParent* a) { a->adapt(); }, true);
}
