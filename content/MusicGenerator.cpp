#include "content/MusicGenerator.h"

ClipSet MusicGenerator::generateAll() { return {}; }
