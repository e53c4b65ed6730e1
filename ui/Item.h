#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <array>
#include <string>

class Image;
class Text;

// A plain numbered row a recycling list can drive: its number, a background that alternates white and
// pale blue, and one of thirty icons.
class Item : public Component {
public:
    Ref<Text> uiText;
    Ref<Image> uiBackground;
    Ref<Image> uiIcon;
    const std::array<Color, 2> colors{Color{1, 1, 1, 1}, Color{0.9f, 0.9f, 1, 1}};

    void UpdateItem(int count);

private:
    std::string line_;
};
