#pragma once

namespace Platform {
class Scene;
}  // namespace Platform

namespace Platform::Bench {

// The in-level HUD of the reference layout built in code, the same for every benchmark that draws
// or lays out a HUD: captions and a ten-cell strip at the top, the enemy and cash counters with
// their icons, the cash hint, the settings gear, the health bar over the player and the joystick.
void BuildHud(Scene& scene);

}  // namespace Platform::Bench
