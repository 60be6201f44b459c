#pragma once

#include "platform/content/JsonFile.h"

namespace Platform {
class Engine;
class RenderSystem;
}  // namespace Platform

// What the app reports of the running game (frames, scenes, renderer, state, record, the HUD's
// shown panels, the player and the guards still standing): the desktop app's --report file, the
// web page's report for its test.
Platform::Json BuildAppReport(Platform::Engine& engine, const Platform::RenderSystem& render);
