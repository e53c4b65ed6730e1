#pragma once
#include "content/ContentTypes.h"

namespace content {

// The UI skin: warm dark-blue panels with gold trim, buttons in three states, bars, tabs, toggle,
// slider, dropdown, counters and frames. Stretchable pieces are nine-sliced (borders in the manifest).
class UiSkinGenerator {
public:
    static PictureSet generateAll();
};

} // namespace content
