// The pointer script of --input, fed through to the pointer as a run does.
#include "FuzzSupport.h"
#include "platform/app/PointerRouter.h"
#include "platform/app/PointerScript.h"
#include "platform/input/PointerState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzSupport::QuietLog quiet;
  std::string error;
  auto script = Platform::PointerScript::Parse("input.json", FuzzSupport::Text(data, size), error);
  if (!script) return 0;
  Platform::PointerState pointer;
  Platform::PointerRouter router(pointer);
  router.BeginFrame();
  script->FeedUntil(1e9, router, 720, 1280);
  return 0;
}
