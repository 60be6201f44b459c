/*
 * Backs an in-memory folder with IndexedDB, one copy at a time. Mount registers Sync as the
 * storage change listener and starts the load, whose result arrives in Loaded; until a load
 * succeeds, Sync does nothing. After that Sync starts a copy or notes that another is wanted, and
 * Synced ends each copy by going idle, starting the noted one or scheduling a retry. The flags at
 * file level hold this state.
 */
#include "platform/app/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/storage/StorageFile.h"

namespace Platform {

namespace {

void (*readyCallback)() = nullptr;
bool mounted = false;
bool copying = false;
bool wanted = false;     // a change came in since the copy under way started
bool retrying = false;   // a failed copy waits for its retry
int failuresInARow = 0;
int failedTotal = 0;

constexpr int kFirstRetryMs = 500;
constexpr int kLastRetryMs = 30000;

void StartCopy() {
  copying = true;
  // Cleared as the copy starts, so a change made while it runs sets the flag again and gets a copy
  // of its own.
  wanted = false;
  EM_ASM({
    FS.syncfs(false, function(err) {
      if (err) console.error("browser storage: copy failed:", err);
      Module["_qc_web_storage_synced"](err ? 0 : 1);
    });
  });
}

void Retry(void*) {
  retrying = false;
  if (!copying) StartCopy();
}

}  // namespace

void WebStorage::Mount(const std::string& folder, void (*ready)()) {
  readyCallback = ready;
  SetStorageChangeListener(&WebStorage::Sync);
  EM_ASM(
      {
        var folder = UTF8ToString($0);
        try {
          FS.mkdirTree(folder);
          FS.mount(IDBFS, {}, folder);
        } catch (err) {
          console.error("browser storage: cannot mount " + folder + ":", err);
          // A mount that throws still reports a failed load, so the ready callback runs on this
          // path too.
          Module["_qc_web_storage_loaded"](0);
          return;
        }
        FS.syncfs(true, function(err) {
          if (err) console.error("browser storage: cannot load " + folder + ":", err);
          Module["_qc_web_storage_loaded"](err ? 0 : 1);
        });
      },
      folder.c_str());
}

void WebStorage::Loaded(bool ok) {
  mounted = ok;
  if (!ok) Log::Error("browser storage: the saved files could not be loaded; the game starts without them");
  if (readyCallback) readyCallback();
}

void WebStorage::Sync() {
  // After a failed load the folder lacks the saved files, and a copy would make the browser's
  // store match it, deleting them.
  if (!mounted) return;
  if (copying || retrying) {
    // One flag is enough for many changes, since a copy takes the whole folder.
    wanted = true;
    return;
  }
  StartCopy();
}

void WebStorage::Synced(bool ok) {
  copying = false;
  if (ok) {
    failuresInARow = 0;
    if (wanted) StartCopy();
    return;
  }
  ++failuresInARow;
  ++failedTotal;
  // Doubles from 500 ms to 16000 ms at the sixth failure; the seventh gives 32000, capped to
  // 30000. Holding the shift at 6 keeps it from overflowing in a long run of failures.
  const int delay = std::min(kLastRetryMs, kFirstRetryMs << std::min(failuresInARow - 1, 6));
  Log::Error("browser storage: the saved files could not be copied (failure " + std::to_string(failuresInARow) +
             " in a row); trying again in " + std::to_string(delay) + " ms");
  retrying = true;
  emscripten_async_call(Retry, nullptr, delay);
}

bool WebStorage::settled() { return mounted && !copying && !wanted && !retrying; }

int WebStorage::failedCopies() { return failedTotal; }

}  // namespace Platform

extern "C" {
EMSCRIPTEN_KEEPALIVE void qc_web_storage_loaded(int ok) { Platform::WebStorage::Loaded(ok != 0); }
EMSCRIPTEN_KEEPALIVE void qc_web_storage_synced(int ok) { Platform::WebStorage::Synced(ok != 0); }
EMSCRIPTEN_KEEPALIVE int qc_web_storage_settled() { return Platform::WebStorage::settled() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int qc_web_storage_failed_copies() { return Platform::WebStorage::failedCopies(); }
}
