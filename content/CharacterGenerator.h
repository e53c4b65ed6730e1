#pragma once
#include "content/CharacterDesign.h"
#include "content/ContentTypes.h"

namespace content {

// Paints every character: the standing half-body picture (96×128), the fighting figure (two 32×32
// frames facing right) and the soul-row icon (32×32), all from one CharacterDesign.
class CharacterGenerator {
public:
    static PictureSet generateAll();
    static Image stand(const CharacterDesign& d);
    static Image dot(const CharacterDesign& d);
    static Image portrait(const CharacterDesign& d);
};

} // namespace content
