// assets/build.json.
#include "FuzzSupport.h"
#include "platform/content/BuildList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzSupport::QuietLog quiet;
  std::string error;
  auto list = Platform::BuildList::Parse("build.json", FuzzSupport::Text(data, size), error);
  // A refused text gives no list; an accepted one is also searched, for a name it need not
  // contain.
  if (list) (void)list->LayerOf("Player");
  return 0;
}
