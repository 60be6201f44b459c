// The progress record's text (the "model" entry of the preferences file).
#include <stdexcept>

#include "FuzzSupport.h"
#include "flow/GameModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzSupport::QuietLog quiet;
  try {
    auto model = Game::GameModel::FromJson(FuzzSupport::Text(data, size), "preferences.json: \"model\"");
    // A record that reads writes back as one that reads the same.
    auto again = Game::GameModel::FromJson(model->ToJson(), "again");
    if (again->ToJson() != model->ToJson()) __builtin_trap();
  } catch (const std::runtime_error&) {
    // Refused with its place: what a damaged record should give.
  }
  return 0;
}
