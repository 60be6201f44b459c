// The progress record's text (the "model" entry of the preferences file).
#include <vector>

#include "FuzzSupport.h"
#include "units/GameModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzSupport::QuietLog quiet;
  std::vector<std::string> faults;
  auto model = Game::GameModel::FromJson(FuzzSupport::Text(data, size), "preferences.json: \"model\"", faults);
  if (!model) return 0;  // not an object: refused with its fault
  // What was read writes back as a record that reads the same, without a fault.
  std::vector<std::string> again;
  auto reread = Game::GameModel::FromJson(model->ToJson(), "again", again);
  if (!reread || !again.empty() || reread->ToJson() != model->ToJson()) __builtin_trap();
  return 0;
}
