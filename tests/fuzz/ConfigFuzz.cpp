// The "config" resource.
#include "FuzzSupport.h"
#include "flow/config/GameConfig.h"
#include "flow/config/GameParam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzSupport::QuietLog quiet;
  auto config = Game::Config::GameConfig::Parse("resources/config.json", FuzzSupport::Text(data, size));
  if (!config) return 0;
  (void)config->GetValue(Game::Config::GameParam::PlayerHealth, 3.0f);
  (void)config->GetValue(Game::Config::GameParam::PlayerHealth, Platform::Vector3{});
  return 0;
}
