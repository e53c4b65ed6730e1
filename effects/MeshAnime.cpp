/*
 * Moves the main texture of a particle system's material each frame, by scrolling it or by showing
 * one cell of a sprite sheet. Start fetches the particle system and material and sets broken_ when
 * the setup cannot play, which turns Update into a no-op. Update runs delay down before timer
 * advances, and sheet derives the cell from timer.
 */
#include "effects/MeshAnime.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include <algorithm>
#include <cmath>
#include <string>

namespace {
int mainTex() {
    static const int id = PropertyToID("_MainTex");
    return id;
}
} // namespace

void MeshAnime::Start() {
    thisPS = GetComponent<ParticleSystem>();
    delayBck = delay;
    if (!thisPS) {
        Log::error("MeshAnime on " + name() + " has no ParticleSystem");
        broken_ = true;
        return;
    }
    thisMaterial = &thisPS->material();
    if (!offsetAnimeYFlg && (uvX < 1 || uvY < 1)) {
        Log::error("MeshAnime on " + name() + ": sheet of " + std::to_string(uvX) + " x " +
                   std::to_string(uvY) + " frames cannot play");
        broken_ = true;
    }
}

void MeshAnime::Update() {
    if (broken_ || !thisPS) return;
    // The frame that uses up the delay adds nothing to timer. scroll reads neither value, so it
    // moves from the first frame.
    if (delay <= 0)
        timer += Time::deltaTime();
    else
        delay -= Time::deltaTime();

    if (offsetAnimeYFlg)
        scroll();
    else
        sheet();
}

void MeshAnime::scroll() {
    mainTextureOffset.y += Time::deltaTime() * offsetSpd;
    // Wraps after each full height, so the texture keeps scrolling instead of standing still.
    if (mainTextureOffset.y > 1) mainTextureOffset = {0, 0};
    thisMaterial->setMainTextureOffset(mainTextureOffset);
}

void MeshAnime::sheet() {
    if (!thisPS->isPlaying()) {
        thisMaterial->SetTextureOffset(mainTex(), {0, 0});
        thisMaterial->SetTextureScale(mainTex(), {0, 0});
        // Clearing the timer and the held frame and restoring the delay makes the next play start
        // again from the first cell.
        timer = 0;
        initOffset = {0, 0};
        delay = delayBck;
        return;
    }
    const int frames = uvX * uvY;
    const float played = timer * animeSpeed;
    float f = std::trunc(std::fmod(played, static_cast<float>(frames)));
    // Once mode stops on the last frame even when a slow frame steps over it (30 fps at a fast sheet).
    if (onceFlg && played >= static_cast<float>(frames - 1)) f = static_cast<float>(frames - 1);
    size = {1.0f / static_cast<float>(uvX), 1.0f / static_cast<float>(uvY)};
    const float column = std::trunc(std::fmod(f, static_cast<float>(uvX)));
    const float row = std::trunc(f / static_cast<float>(uvX));
    // Texture v grows upward, so the top row has the highest offset. On a 4 x 2 sheet, frame 5 is
    // column 1, row 1, with size (0.25, 0.5) and offset (0.25, 0).
    Vector2 offset{size.x * column, 1 - size.y - size.y * row};
    if (onceFlg) {
        if (initOffset == Vector2{0, 0} && f == static_cast<float>(frames - 1))
            initOffset = offset;
        else if (initOffset != Vector2{0, 0})
            offset = initOffset;
    }
    thisMaterial->SetTextureOffset(mainTex(), offset);
    thisMaterial->SetTextureScale(mainTex(), size);
}
