#include "battle/DamageText.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include <array>
#include <cmath>
#include <utility>

namespace {
struct Box {
    Vector2 centre, half;
    bool overlaps(const Box& o) const {
        return std::abs(centre.x - o.centre.x) < half.x + o.half.x &&
               std::abs(centre.y - o.centre.y) < half.y + o.half.y;
    }
};

// The number's label and its box in its parent's units, with the label moved by `offset`.
Text* labelOf(const GameObject& o) {
    return o.childCount() > 0 ? o.child(0)->GetComponent<Text>() : nullptr;
}

Box boxOf(const GameObject& o, const Text& label, Vector2 offset) {
    const Vector3 p = o.transform().localPosition();
    const float w = const_cast<Text&>(label).preferredWidth();
    const float h = static_cast<float>(label.fontSize) * 0.9f;
    return {{p.x + offset.x, p.y + offset.y}, {w * 0.5f + 6, h * 0.5f + 3}}; // a little air between
}

// Places tried in turn, in lines (up) and label widths (aside): near the spot first.
constexpr std::array<std::pair<int, int>, 12> kPlaces{{
    {0, 0},
    {0, 1},
    {1, 0},
    {-1, 0},
    {1, 1},
    {-1, 1},
    {0, 2},
    {1, 2},
    {-1, 2},
    {0, 3},
    {1, 3},
    {-1, 3},
}};
} // namespace

void DamageText::OnEnable() {
    placed_ = false;
    if (Text* label = labelOf(gameObject())) label->transform().rect().anchoredPosition = {0, 0};
    float y = transform().localPosition().y;
    Tweens::LocalMoveY(transform(), y + 50, 1.0f).OnComplete([this] { gameObject().SetActive(false); });
}

void DamageText::LateUpdate() {
    if (placed_) return;
    placed_ = true;
    keepClear();
}

void DamageText::keepClear() {
    GameObject* parent = gameObject().parent();
    Text* label = labelOf(gameObject());
    if (!parent || !label) return;
    const Box here = boxOf(gameObject(), *label, {0, 0});
    const float step = here.half.y * 2;
    const float aside = here.half.x * 2;
    Vector2 best{0, 0};
    int fewest = -1;
    for (auto [col, row] : kPlaces) {
        const Vector2 offset{static_cast<float>(col) * aside, static_cast<float>(row) * step};
        const Box mine = boxOf(gameObject(), *label, offset);
        int hits = 0;
        for (GameObject* other : parent->children()) {
            if (other == &gameObject() || !other->activeInHierarchy()) continue;
            auto* d = other->GetComponent<DamageText>();
            Text* l = d ? labelOf(*other) : nullptr;
            if (!d || !d->placed_ || !l) continue;
            if (mine.overlaps(boxOf(*other, *l, l->transform().rect().anchoredPosition))) ++hits;
        }
        if (fewest < 0 || hits < fewest) {
            fewest = hits;
            best = offset;
        }
        if (hits == 0) break;
    }
    label->transform().rect().anchoredPosition = best;
}
