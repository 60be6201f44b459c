/*
 * Connects page events to two plain function pointers held at file level. Install stores them
 * before it adds the listeners; the listeners call the exported C functions, which go through the
 * class to the stored pointers. MarkInteractive stands apart from this and acts only on its first
 * call.
 */
#include "platform/app/web/WebPage.h"

#include <emscripten/emscripten.h>

namespace Platform {

namespace {
WebPage::ShownCallback shownCallback = nullptr;
WebPage::LeavingCallback leavingCallback = nullptr;
bool interactive = false;
}  // namespace

void WebPage::Install(ShownCallback onShown, LeavingCallback onLeaving) {
  shownCallback = onShown;
  leavingCallback = onLeaving;
  EM_ASM({
    var block = function(event) { if (event.cancelable) event.preventDefault(); };
    var canvas = Module["canvas"];
    // Non-passive, so preventDefault keeps the page from scrolling, zooming or refreshing.
    (["touchstart", "touchmove", "touchend", "gesturestart", "gesturechange", "dblclick", "contextmenu"])
        .forEach(function(type) { canvas.addEventListener(type, block, {passive: false}); });
    document.addEventListener("touchmove", block, {passive: false});
    document.addEventListener("gesturestart", block, {passive: false});
    document.addEventListener("visibilitychange", function() {
      // Exported C functions appear on Module with a leading underscore. Any state other than
      // hidden is sent as 1, meaning shown.
      Module["_qc_web_page_visibility"](document.visibilityState === "hidden" ? 0 : 1);
    });
    window.addEventListener("pagehide", function() { Module["_qc_web_page_leaving"](); });
  });
}

bool WebPage::hidden() { return EM_ASM_INT({ return document.visibilityState === "hidden" ? 1 : 0; }) != 0; }

void WebPage::MarkInteractive() {
  if (interactive) return;
  // Set before the script runs, so later calls cannot overwrite the recorded time, which is in
  // milliseconds.
  interactive = true;
  EM_ASM({
    Module["firstInteractiveMs"] = performance.now();
    if (Module["onInteractive"]) Module["onInteractive"](Module["firstInteractiveMs"]);
  });
}

void WebPage::VisibilityChanged(bool shown) {
  if (shownCallback) shownCallback(shown);
}

void WebPage::Leaving() {
  if (leavingCallback) leavingCallback();
}

}  // namespace Platform

extern "C" {
// C linkage keeps the names unmangled for the script, and the keepalive mark stops the linker from
// dropping functions that no C++ code calls.
EMSCRIPTEN_KEEPALIVE void qc_web_page_visibility(int shown) { Platform::WebPage::VisibilityChanged(shown != 0); }
EMSCRIPTEN_KEEPALIVE void qc_web_page_leaving() { Platform::WebPage::Leaving(); }
}
