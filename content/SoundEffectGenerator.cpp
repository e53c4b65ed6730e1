#include "content/SoundEffectGenerator.h"

ClipSet SoundEffectGenerator::generateAll() { return {}; }
