/*
 * Fills a sample row from its index alone, with a one-based number of at least two digits.
 */
#include "ui/Item.h"
#include "platform/core/NumberFormat.h"
#include "platform/render/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include <cstdlib>

void Item::UpdateItem(int count) {
    if (Text* t = uiText.get()) {
        line_.clear();
        NumberFormat::appendZeroPadded(line_, count + 1, 2);
        t->setText(line_);
    }
    // Recycled rows can get negative indices; the absolute value keeps the colour index at 0 or 1.
    // Index 31 gives colour 1 and icon002.
    const int n = std::abs(count);
    if (Image* bg = uiBackground.get()) bg->setColor(colors[n % 2]);
    if (Image* icon = uiIcon.get()) {
        line_.assign("icon");
        NumberFormat::appendZeroPadded(line_, n % 30 + 1, 3);
        icon->sprite = Resources::LoadSprite(line_);
    }
}
