#pragma once

#include <string>

namespace Platform {

// The user data folder in the browser: emscripten's in-memory files, backed by IndexedDB. Mount
// loads what the browser kept before the game starts; each change to the folder (a save, an
// analytics event) and the page being hidden copy it back. A copy that fails is logged and tried
// again, later each time (up to half a minute apart), until one succeeds: changes are never
// dropped silently.
class WebStorage {
 public:
  // Mounts browser storage at `folder` (made if missing) and calls `ready` once its files are
  // loaded, or once loading failed (logged: the game then starts without them).
  static void Mount(const std::string& folder, void (*ready)());
  // A copy to browser storage now, or right after the one under way.
  static void Sync();
  // No copy under way or waiting, and the last one succeeded.
  static bool settled();
  static int failedCopies();

  // Called from the page's script when a copy or the load has ended.
  static void Loaded(bool ok);
  static void Synced(bool ok);
};

}  // namespace Platform
