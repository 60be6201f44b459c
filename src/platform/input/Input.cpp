/*
 * Each query reads the current engine's pointer state afresh and stores nothing, so an answer
 * holds only for the frame in which it is asked.
 */
#include "platform/input/Input.h"

#include "platform/input/PointerState.h"
#include "platform/scene/Engine.h"

namespace Platform {

bool Input::pointerHeld() { return Engine::Current().pointer().held; }
bool Input::pointerPressed() { return Engine::Current().pointer().pressed; }
bool Input::pointerReleased() { return Engine::Current().pointer().released; }
Vector2 Input::pointerPosition() { return Engine::Current().pointer().position; }

}  // namespace Platform
