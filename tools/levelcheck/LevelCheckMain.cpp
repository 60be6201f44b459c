// The level check: loads the game scene and every level of the build headless and prints each
// fault with its file and object. Exit status 0 when there is none, 1 when there are, 2 on a bad
// option.
#include <cstdio>
#include <string>
#include <string_view>

#include "levelcheck/LevelCheck.h"
#include "platform/base/Log.h"

namespace {

// The faults are the report; the game's own notes while loading would only repeat them.
class QuietSink final : public Platform::LogSink {
 public:
  void Write(Platform::LogLevel, std::string_view) override {}
};

}  // namespace

int main(int argc, char** argv) {
  std::string assets = "assets";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::puts("usage: tools/level-check [--assets DIR]\n"
                "Checks the game scene's bonus cards and every level of DIR/build.json (default assets).");
      return 0;
    } else {
      std::fprintf(stderr, "level-check: unknown option %s\nusage: tools/level-check [--assets DIR]\n", arg.c_str());
      return 2;
    }
  }
  QuietSink quiet;
  Platform::Log::SetSink(&quiet);
  int levels = 0;
  const auto faults = Tools::CheckBuild(assets, levels);
  Platform::Log::SetSink(nullptr);
  for (const auto& fault : faults) std::printf("%s\n", fault.Text().c_str());
  std::printf("%s: %d level%s checked, %zu fault%s\n", assets.c_str(), levels, levels == 1 ? "" : "s", faults.size(),
              faults.size() == 1 ? "" : "s");
  return faults.empty() ? 0 : 1;
}
