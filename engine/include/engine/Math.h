#pragma once
// All of the engine's geometry and colour types.

#include "engine/AffineTransform.h"
#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Size.h"
#include "engine/Vec2.h"
