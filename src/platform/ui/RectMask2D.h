#pragma once

#include "platform/scene/Behaviour.h"

namespace Platform {

// Clips everything below its object to the object's rectangle on the screen (its bounds, when
// rotated), for drawing and for presses alike.
class RectMask2D final : public Behaviour {};

}  // namespace Platform
