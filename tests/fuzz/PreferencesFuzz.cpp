// The preferences file as the player's storage may hold it: read, used and saved again.
#include "FuzzSupport.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/WallClock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzSupport::QuietLog quiet;
  FuzzSupport::WriteFresh(Platform::PreferencesStore::kFileName, data, size);
  Platform::FixedWallClock clock(1709251199999);
  Platform::PreferencesStore store(FuzzSupport::Folder().string(), clock);
  (void)store.GetString("model");
  (void)store.GetInt("Level");
  store.SetInt("Level", 2);
  store.Save();
  // What was saved must read back.
  Platform::PreferencesStore again(FuzzSupport::Folder().string(), clock);
  if (again.GetInt("Level") != 2) __builtin_trap();
  return 0;
}
