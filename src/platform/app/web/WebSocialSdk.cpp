/*
 * Reduces page visibility reports to real changes and passes each one to a stored callback, while
 * initialisation is handed to the local SDK.
 */
#include "platform/app/web/WebSocialSdk.h"

#include "platform/base/Log.h"

namespace Platform {

void WebSocialSdk::Initialize(InitCompleteCallback onInitComplete, VisibilityCallback onVisibilityChanged) {
  // A later Initialize does not replace a callback already held.
  if (!_onVisibilityChanged) _onVisibilityChanged = std::move(onVisibilityChanged);
  _local.Initialize(std::move(onInitComplete), nullptr);
}

void WebSocialSdk::PageShown(bool shown) {
  if (shown == _shown) return;
  _shown = shown;
  Log::Info(shown ? "social SDK (web): the page is shown; the game resumes" : "social SDK (web): the page is hidden; the game pauses");
  if (_onVisibilityChanged) _onVisibilityChanged(shown);
}

}  // namespace Platform
