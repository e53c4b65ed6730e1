#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/share/ShareService.h"

class Image;
class Text;

// The small sheet that shows what was just shared: the picture, the text (already on the clipboard),
// and two buttons, copy the text again and open the folder the copies were kept in.
// It sits on an object that stays active, and opens its window when the share service reports a share.
class ShareSheet : public Component {
public:
    Ref<GameObject> window;
    Ref<Image> picture;
    Ref<Text> text;
    Ref<Text> place; // where the copies were kept
    // The picture is fitted into this box (canvas units), keeping its proportions.
    Vector2 picture_box{360, 600};

    void show(const ShareRecord& r);
    void copyAgain();
    void openFolder();
    const ShareRecord& shown() const { return shown_; }

protected:
    void Awake() override;

private:
    ShareRecord shown_;
};
