/*
 * Fills and opens the share window whenever the share service reports a share, and keeps that
 * record so the two buttons can act on it later. Awake registers the listener, show does the
 * filling, and each widget is skipped if it is not set.
 */
#include "services/ShareSheet.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include <algorithm>
#include <filesystem>

void ShareSheet::Awake() {
    // The service outlives the scene: a sheet that is gone is simply not shown.
    Ref<ShareSheet> self(*this);
    ShareService::current().setListener([self](const ShareRecord& r) {
        if (self) self->show(r);
    });
}

void ShareSheet::show(const ShareRecord& r) {
    shown_ = r;
    if (picture) {
        // The kept copy when there is one: image.png is replaced by the next share.
        const std::string& file = r.saved_image.empty() ? r.image_path : r.saved_image;
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "share";
        sprite->texture = std::make_shared<Texture>(file);
        sprite->pixelsPerUnit = 1;
        picture->sprite = sprite;
        // One factor scales both sides, the smaller of the two ratios, so nothing spills out of
        // the box. With a 360 x 600 box, a 1080 x 1920 picture gets min(0.333, 0.3125) and becomes
        // 337.5 x 600. A zero size skips the division.
        const float w = float(sprite->texture->width()), h = float(sprite->texture->height());
        if (w > 0 && h > 0) {
            const float k = std::min(picture_box.x / w, picture_box.y / h);
            picture->transform().rect().sizeDelta = {w * k, h * k};
        }
    }
    if (text) text->setText(r.text);
    if (place) {
        const std::string kept = r.saved_image.empty() ? r.saved_text : r.saved_image;
        place->setText(kept.empty() ? "" : "保存先: " + std::filesystem::path(kept).parent_path().string());
    }
    if (window) window->SetActive(true);
}

void ShareSheet::copyAgain() {
    ShareService::current().copyText(shown_.text);
}

void ShareSheet::openFolder() {
    const std::string& kept = shown_.saved_image.empty() ? shown_.saved_text : shown_.saved_image;
    // With no kept copy, the button falls back to the folder of the shared image itself.
    const std::string folder = kept.empty() ? std::filesystem::path(shown_.image_path).parent_path().string()
                                            : std::filesystem::path(kept).parent_path().string();
    ShareService::current().openFolder(folder);
}
