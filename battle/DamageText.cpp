#include "battle/DamageText.h"
#include "platform/render/RectTransformUtility.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {
constexpr float kRise = 50;

// Boxes in world units: numbers and the texts they avoid may sit on different canvases.
struct Box {
    Vector2 centre, half;
    bool overlaps(const Box& o) const {
        return std::abs(centre.x - o.centre.x) < half.x + o.half.x &&
               std::abs(centre.y - o.centre.y) < half.y + o.half.y;
    }
};

Text* labelOf(const GameObject& o) {
    return o.childCount() > 0 ? o.child(0)->GetComponent<Text>() : nullptr;
}

// A number's label moved by `offset` (its parent's units), with a little air around it.
Box boxOf(const GameObject& o, Text& label, Vector2 offset) {
    const Vector3 p = o.transform().position();
    const float s = label.transform().lossyScale().x;
    const float w = label.preferredWidth();
    const float h = static_cast<float>(label.fontSize) * 0.9f;
    return {{p.x + offset.x * s, p.y + offset.y * s}, {(w * 0.5f + 6) * s, (h * 0.5f + 3) * s}};
}

// The letters of a text: its rectangle narrowed to the width they take, by its alignment.
Box inkOf(Text& t) {
    Vector3 c[4];
    RectTransformUtility::GetWorldCorners(t.transform(), c);
    const float s = t.transform().lossyScale().x;
    const float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
    const float bottom = std::min(c[0].y, c[2].y), top = std::max(c[0].y, c[2].y);
    const float w = std::min(right - left, t.preferredWidth() * s);
    const bool leftAligned = t.alignment == TextAnchor::UpperLeft || t.alignment == TextAnchor::MiddleLeft ||
                             t.alignment == TextAnchor::LowerLeft;
    const float x = leftAligned ? left + w / 2 : (left + right) / 2;
    return {{x, (bottom + top) / 2}, {w / 2, (top - bottom) / 2}};
}

// Places tried in turn, in lines (up) and label widths (aside): near the spot first.
constexpr std::array<std::pair<int, int>, 16> kPlaces{{{0, 0},
                                                       {0, 1},
                                                       {1, 0},
                                                       {-1, 0},
                                                       {1, 1},
                                                       {-1, 1},
                                                       {0, 2},
                                                       {1, 2},
                                                       {-1, 2},
                                                       {2, 0},
                                                       {-2, 0},
                                                       {2, 1},
                                                       {-2, 1},
                                                       {0, 3},
                                                       {1, 3},
                                                       {-1, 3}}};
} // namespace

void DamageText::keepClearOf(Text& text) {
    std::erase_if(obstacles_, [](const Ref<Text>& t) { return !t; });
    obstacles_.emplace_back(text);
}

void DamageText::OnEnable() {
    wake();
    placed_ = false;
    if (Text* label = labelOf(gameObject())) label->transform().rect().anchoredPosition = {0, 0};
    float y = transform().localPosition().y;
    Tweens::LocalMoveY(transform(), y + kRise, 1.0f).OnComplete([this] { gameObject().SetActive(false); });
}

void DamageText::LateUpdate() {
    if (placed_) return;
    placed_ = true;
    // Placed once a rise: until the next one it has nothing to do each frame.
    sleep();
    // Where the label sits is for the eye alone (nothing in the game reads it): a run that draws nothing
    // leaves it at the spot, which costs a burst of a hundred souls' hits nothing.
    if (RenderSystem::visibilityOnly()) return;
    keepClear();
}

void DamageText::keepClear() {
    GameObject* parent = gameObject().parent();
    Text* label = labelOf(gameObject());
    if (!parent || !label) return;
    // Kept between calls so a warm frame allocates nothing (a burst of a hundred souls' hits has many).
    static std::vector<Box> avoid;
    avoid.clear();
    for (GameObject* other : parent->children()) {
        if (other == &gameObject() || !other->activeInHierarchy()) continue;
        auto* d = other->GetComponent<DamageText>();
        Text* l = d ? labelOf(*other) : nullptr;
        if (d && d->placed_ && l) avoid.push_back(boxOf(*other, *l, l->transform().rect().anchoredPosition));
    }
    const size_t numbers = avoid.size();
    for (const Ref<Text>& t : obstacles_)
        if (t && t->isActiveAndEnabled()) avoid.push_back(inkOf(*t.get()));

    const Box here = boxOf(gameObject(), *label, {0, 0});
    const float s = label->transform().lossyScale().x;
    const float step = s > 0 ? here.half.y * 2 / s : 0, aside = s > 0 ? here.half.x * 2 / s : 0;
    Vector2 best{0, 0};
    int fewest = -1;
    for (auto [col, row] : kPlaces) {
        const Vector2 offset{static_cast<float>(col) * aside, static_cast<float>(row) * step};
        const Box mine = boxOf(gameObject(), *label, offset);
        // Numbers rise together; a text that stays put is met anywhere along the rise.
        Box swept = mine;
        swept.centre.y += kRise * s / 2;
        swept.half.y += kRise * s / 2;
        int hits = 0;
        for (size_t i = 0; i < avoid.size(); ++i)
            hits += (i < numbers ? mine : swept).overlaps(avoid[i]) ? 1 : 0;
        if (fewest < 0 || hits < fewest) {
            fewest = hits;
            best = offset;
        }
        if (hits == 0) break;
    }
    label->transform().rect().anchoredPosition = best;
}
