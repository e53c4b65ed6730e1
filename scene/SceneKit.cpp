/*
 * Builds scene objects in layers: ui() and fill() place an empty box, image() and text() put a
 * graphic on it, and button(), bar() and window() combine those. Pictures come through sprite()
 * and frames(), which join the loaded picture with its entry in the content manifest. The returned
 * references point at components the scene holds, so callers adjust them further but do not delete
 * them.
 */
#include "scene/SceneKit.h"
#include "battle/AutoMode.h"
#include "content/ContentManifest.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Scene.h"
#include "platform/render/Resources.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "ui/ClosableWindow.h"
#include "ui/WindowLayer.h"
#include <algorithm>

// Gives null when the picture cannot be loaded. A picture without a manifest entry still works,
// with the pivot and borders it was loaded with.
std::shared_ptr<Sprite> SceneKit::sprite(const std::string& name, float ppu) {
    auto base = Resources::LoadSprite(name);
    if (!base) return nullptr;
    // Working on a copy keeps the scale, pivot and borders set below off the loaded picture, which
    // other callers may use with another scale.
    auto s = std::make_shared<Sprite>(*base);
    s->pixelsPerUnit = ppu;
    if (const ContentAsset* a = ContentManifest::find(name)) {
        // The manifest counts the pivot's height from the top and the sprite from the bottom, so
        // 0.25 becomes 0.75.
        s->pivot = {a->pivot_x, 1.0f - a->pivot_y};
        if (a->kind == AssetKind::NineSlice) {
            s->border[0] = static_cast<float>(a->border_left);
            s->border[1] = static_cast<float>(a->border_bottom);
            s->border[2] = static_cast<float>(a->border_right);
            s->border[3] = static_cast<float>(a->border_top);
        }
        // Only the first frame of a sheet is shown; without this the whole strip would appear as
        // one picture.
        if (a->kind == AssetKind::Sheet && a->frame_w > 0)
            s->rect = {0, 0, static_cast<float>(a->frame_w), static_cast<float>(a->frame_h)};
    }
    return s;
}

// Gives an empty list when the picture cannot be loaded, and a single frame of the full picture
// when the manifest has no entry for it.
std::vector<std::shared_ptr<Sprite>> SceneKit::frames(const std::string& name, float ppu) {
    std::vector<std::shared_ptr<Sprite>> out;
    auto base = Resources::LoadSprite(name);
    if (!base) return out;
    const ContentAsset* a = ContentManifest::find(name);
    const int n = a ? a->frames : 1;
    const float fw = a && a->frame_w > 0 ? static_cast<float>(a->frame_w) : base->width();
    const float fh = a && a->frame_h > 0 ? static_cast<float>(a->frame_h) : base->height();
    // Each frame is the sheet with a name of its own: the copies start from one without a name, so a
    // frame's name is the only text made for it.
    Sprite blank = *base;
    blank.name = std::string();
    // A negative count is raised to zero first, since converting it to size_t would ask for an
    // enormous reserve.
    out.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        auto s = std::make_shared<Sprite>(blank);
        const std::string number = std::to_string(i);
        // Room for the whole name is taken at once: "hero" and frame 12 need 4 + 1 + 2 = 7
        // characters for "hero#12".
        s->name.reserve(name.size() + 1 + number.size());
        s->name.append(name).append(1, '#').append(number);
        // Frames lie side by side from the left, so with a width of 32, frame 3 starts at x = 96.
        s->rect = {fw * static_cast<float>(i), 0, fw, fh};
        s->pixelsPerUnit = ppu;
        if (a) s->pivot = {a->pivot_x, 1.0f - a->pivot_y};
        out.push_back(std::move(s));
    }
    return out;
}

// A missing entry and a rate of zero or less both give the fallback, so a positive fallback keeps
// the result fit to divide by in spriteLoop().
float SceneKit::sheetFps(const std::string& name, float fallback) {
    const ContentAsset* a = ContentManifest::find(name);
    return a && a->fps > 0 ? a->fps : fallback;
}

GameObject& SceneKit::ui(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                         Vector2 size, Vector2 pivot) {
    GameObject& o = parent.scene().CreateObject(name, &parent, true);
    o.layer = 5;
    auto& r = o.transform().rect();
    // With both anchors on one point, sizeDelta is the box's real size and does not follow the
    // parent's.
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.sizeDelta = size;
    r.anchoredPosition = pos;
    return o;
}

GameObject& SceneKit::fill(GameObject& parent, const std::string& name, float inset) {
    GameObject& o = parent.scene().CreateObject(name, &parent, true);
    o.layer = 5;
    auto& r = o.transform().rect();
    r.setStretch();
    // On a stretched box sizeDelta is added to the parent's size: an inset of 4 in a 200 × 40
    // parent leaves 192 × 32.
    r.sizeDelta = {-2 * inset, -2 * inset};
    return o;
}

Image& SceneKit::image(GameObject& parent, const std::string& name, const std::string& spriteName,
                       Vector2 anchor, Vector2 pos, Vector2 size, Image::Type type) {
    GameObject& o = ui(parent, name, anchor, pos, size);
    Image& img = o.AddComponent<Image>();
    if (!spriteName.empty()) img.sprite = sprite(spriteName);
    // The requested type holds only for a sprite with a left border. Without one, or with no
    // sprite at all, the picture is drawn simple, which is why callers can leave the default
    // Sliced in place.
    img.type = img.sprite && img.sprite->border[0] > 0 ? type : Image::Type::Simple;
    return img;
}

Text& SceneKit::text(GameObject& parent, const std::string& name, const std::string& s, int fontSize, Color c,
                     Vector2 anchor, Vector2 pos, Vector2 size, TextAnchor align, bool outline) {
    GameObject& o = ui(parent, name, anchor, pos, size);
    Text& t = o.AddComponent<Text>();
    t.fontSize = fontSize;
    t.setColor(c);
    t.alignment = align;
    t.outline = outline;
    t.outlineColor = Color::rgba8(20, 16, 40);
    // Texts take no touches, so one lying over a button does not catch the press meant for it.
    t.raycastTarget = false;
    // Long texts run past their box instead of wrapping or being cut; the size given mainly sets
    // where the alignment starts.
    t.horizontalOverflow = HorizontalWrapMode::Overflow;
    t.verticalOverflow = VerticalWrapMode::Overflow;
    t.setText(s);
    return t;
}

// The button sits on the same object as its background image, whose own picture is the normal
// state. An empty label makes no text object.
Button& SceneKit::button(GameObject& parent, const std::string& name, const std::string& label,
                         Vector2 anchor, Vector2 pos, Vector2 size, int fontSize) {
    Image& bg = image(parent, name, "ui/button_normal", anchor, pos, size);
    Button& b = bg.gameObject().AddComponent<Button>();
    b.transition = Selectable::Transition::SpriteSwap;
    b.pressedSprite = sprite("ui/button_pressed");
    b.disabledSprite = sprite("ui/button_disabled");
    if (!label.empty()) {
        GameObject& area = fill(bg.gameObject(), "Label");
        Text& t = area.AddComponent<Text>();
        t.fontSize = fontSize;
        t.alignment = TextAnchor::MiddleCenter;
        t.setColor(cream());
        t.outline = true;
        t.outlineColor = Color::rgba8(20, 16, 40);
        t.raycastTarget = false;
        t.horizontalOverflow = HorizontalWrapMode::Overflow;
        t.setText(label);
    }
    return b;
}

Image& SceneKit::bar(GameObject& parent, const std::string& name, const std::string& frame,
                     const std::string& fillName, Vector2 anchor, Vector2 pos, Vector2 size,
                     Color fillColor) {
    Image& f = image(parent, name, frame, anchor, pos, size);
    f.raycastTarget = false;
    GameObject& inner = fill(f.gameObject(), "Fill", 4);
    inner.transform().rect().pivot = {0, 0.5f}; // its place is the bar's left end
    // The place is measured from the frame's left edge. In a frame 200 wide the fill is 192 wide
    // and starts at 4, so it ends at 196 with the same gap on both sides.
    inner.transform().rect().anchoredPosition = {4, 0};
    Image& img = inner.AddComponent<Image>();
    img.sprite = sprite(fillName);
    // The fill is cut from the right as its amount falls, so its border does not squash as a
    // resized box would.
    img.type = Image::Type::Filled;
    img.fillMethod = Image::FillMethod::Horizontal;
    img.fillOrigin = Image::Left;
    img.setColor(fillColor);
    img.raycastTarget = false;
    return img;
}

SpriteRenderer& SceneKit::worldSprite(Scene& scene, GameObject* parent, const std::string& name,
                                      std::shared_ptr<Sprite> s, Vector3 pos, int order,
                                      const std::string& layer) {
    GameObject& o = scene.CreateObject(name, parent);
    // The position is local to the parent when there is one, otherwise it is in the world.
    o.transform().setLocalPosition(pos);
    SpriteRenderer& sr = o.AddComponent<SpriteRenderer>();
    sr.sprite = std::move(s);
    sr.sortingOrder = order;
    sr.setSortingLayerName(layer);
    return sr;
}

std::shared_ptr<AnimationClip>
SceneKit::spriteLoop(const std::string& name, const std::vector<std::shared_ptr<Sprite>>& frames, float fps) {
    auto clip = std::make_shared<AnimationClip>(name, true);
    std::vector<AnimationClip::SpriteKey> keys;
    for (size_t i = 0; i < frames.size(); ++i)
        keys.push_back({static_cast<float>(i) / fps, frames[i]});
    // The first frame comes again as a closing key, so the last one is held for its full time.
    // Four frames at 8 fps get keys at 0, 0.125, 0.25 and 0.375, and the closing key at 0.5. The
    // rate must be above zero.
    if (!frames.empty()) keys.push_back({static_cast<float>(frames.size()) / fps, frames[0]});
    clip->addSprites("", keys);
    return clip;
}

void SceneKit::closesOnClick(Button& b, GameObject& window) {
    GameObject* w = &window;
    // The bare pointer is good only because the listener belongs to the window itself; giving it
    // another owner could leave the pointer dangling.
    b.onClick.AddListener(window, [w] { w->SetActive(false); });
}

void SceneKit::closableBy(GameObject& window, Button& close) {
    // Each call adds a component, so call this once for a window.
    window.AddComponent<ClosableWindow>().close_button = Ref<Button>(close);
}

// Nothing here hides the window; builders such as PresentWindow and ShareWindow do so once it is
// filled. The title plate takes 60% of the width, so 480 units for a window of 800.
GameObject& SceneKit::window(GameObject& canvas, const std::string& name, const std::string& title,
                             Vector2 pos, Vector2 size, bool modal) {
    Image& w = image(WindowLayer::of(canvas), name, "ui/window", {0.5f, 0.5f}, pos, size);
    WindowLayer::raise(w.gameObject(), modal);
    Image& bar = image(w.gameObject(), "Title", "ui/window_title", {0.5f, 1}, {0, -10}, {size.x * 0.6f, 80});
    // With its pivot on the top edge, the plate hangs down from 10 units below the window's top,
    // whatever its height.
    bar.transform().rect().pivot = {0.5f, 1};
    text(bar.gameObject(), "Text", title, 44, gold(), {0.5f, 0.5f}, {0, 0}, {size.x * 0.6f, 80});
    return w.gameObject();
}

Text& SceneKit::autoCountdown(GameObject& window, Button& button, int fontSize, Vector2 pos, Vector2 size) {
    // The label is anchored to the middle of the window's bottom edge, so `pos` counts up from
    // there.
    Text& label = text(window, "AutoText", "AUTO:10", fontSize, gold(), {0.5f, 0}, pos, size);
    auto& countdown = window.AddComponent<AutoMode>();
    countdown.button = Ref<Button>(button);
    countdown.text = Ref<Text>(label);
    return label;
}
