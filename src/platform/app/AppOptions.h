#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// The desktop game's command line (tools, tests and level designers use it; players need none).
struct AppOptions {
  bool headless = false;
  int frames = -1;  // -1: until the window closes (headless: kHeadlessFrames)
  uint64_t seed = 1;
  std::string dataDir;
  std::string inputFile;
  std::string screenshot;
  int level = -1;
  std::string report;
  bool skipMenus = false;
  bool help = false;
  // Empty: found beside the program or in its source tree (AssetsFolder).
  std::string assets;
  int width = 540;
  int height = 960;

  static constexpr int kHeadlessFrames = 180;

  // True when the arguments are sound; else false with a one-line `error` naming the option.
  static bool Parse(const std::vector<std::string>& arguments, AppOptions& out, std::string& error);
  static const char* Usage();

  // Offscreen or in a window: whether a GL renderer is needed.
  bool needsRenderer() const { return !headless || !screenshot.empty(); }
  bool windowed() const { return !headless && screenshot.empty(); }
};

}  // namespace Platform
