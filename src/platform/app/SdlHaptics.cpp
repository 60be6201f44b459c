/*
 * Keeps at most one rumble source open, a haptic device or a game controller, and plays a short
 * pulse on it. The constructor starts the SDL subsystems and runs the first search; a later
 * Refresh drops a detached controller and searches again if nothing is open. A pulse goes by the
 * two pointers alone, so with both null it does nothing.
 */
#include "platform/app/SdlHaptics.h"

#include <SDL.h>

namespace Platform {

namespace {
constexpr float kStrength = 0.35f;
constexpr Uint32 kMilliseconds = 25;
}  // namespace

SdlHaptics::SdlHaptics() {
  _initialised = SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) == 0;
  Refresh();
}

SdlHaptics::~SdlHaptics() {
  Close();
  if (_initialised) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
}

void SdlHaptics::Close() {
  if (_haptic) SDL_HapticClose(_haptic);
  if (_controller) SDL_GameControllerClose(_controller);
  _haptic = nullptr;
  _controller = nullptr;
}

void SdlHaptics::Refresh() {
  if (!_initialised) return;
  if (_controller && !SDL_GameControllerGetAttached(_controller)) Close();
  if (hasDevice()) return;
  for (int i = 0; i < SDL_NumHaptics() && !_haptic; ++i) {
    _haptic = SDL_HapticOpen(i);
    // A device that opens but cannot rumble is closed again, so the loop goes on to the next
    // index.
    if (_haptic && SDL_HapticRumbleInit(_haptic) != 0) {
      SDL_HapticClose(_haptic);
      _haptic = nullptr;
    }
  }
  for (int i = 0; i < SDL_NumJoysticks() && !_haptic && !_controller; ++i) {
    if (!SDL_IsGameController(i)) continue;
    _controller = SDL_GameControllerOpen(i);
    if (_controller && !SDL_GameControllerHasRumble(_controller)) {
      SDL_GameControllerClose(_controller);
      _controller = nullptr;
    }
  }
}

void SdlHaptics::LightImpact() {
  if (_haptic) {
    SDL_HapticRumblePlay(_haptic, kStrength, kMilliseconds);
  } else if (_controller) {
    // SDL takes motor strength as 0 to 65535: 0.35 * 65535 is about 22937.2, cut to 22937.
    auto strength = static_cast<Uint16>(kStrength * 0xFFFF);
    SDL_GameControllerRumble(_controller, strength, strength, kMilliseconds);
  }
}

}  // namespace Platform
