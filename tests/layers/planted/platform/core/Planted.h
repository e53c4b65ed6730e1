// A core header that reaches up into render/: the layer check must refuse it.
#pragma once
#include "platform/render/Planted.h"
