// The "config" resource.
#include "FuzzSupport.h"
#include "units/config/GameConfig.h"
#include "units/config/GameParam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzSupport::QuietLog quiet;
  auto config = Game::Config::GameConfig::Parse("resources/config.json", FuzzSupport::Text(data, size));
  if (!config) return 0;
  // Every value the game reads as a number (a value read as a vector is the game's own choice of
  // key, never the file's).
  for (int i = 0; i <= static_cast<int>(Game::Config::GameParam::MaxScatterAngle); ++i)
    (void)config->GetValue(static_cast<Game::Config::GameParam>(i), 1.0f);
  return 0;
}
