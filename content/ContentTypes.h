#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/Image.h"

namespace content {

// What a generator hands back: named pictures or named clips, named as in the manifest.
using PictureSet = std::vector<std::pair<std::string, Image>>;
using ClipSet = std::vector<std::pair<std::string, std::vector<int16_t>>>;

} // namespace content
