// A well-placed header: render/ may use core/.
#pragma once
#include "platform/core/Planted.h"
