/*
 * Records the game's calls in order and holds its callbacks until a test fires them. Initialize
 * only stores; Answer later settles the result, and the screen methods report visibility through
 * the second callback. The asserts enforce that order: Initialize must come before any answer or
 * screen change.
 */
#include "platform/sdk/FakeSocialSdk.h"

#include <algorithm>

#include "platform/base/Assert.h"

namespace Platform {

bool FakeSocialSdk::IsInitialized() const {
  _calls.push_back("IsInitialized");
  return _initialized;
}

void FakeSocialSdk::Initialize(InitCompleteCallback onInitComplete, VisibilityCallback onVisibilityChanged) {
  _calls.push_back("Initialize");
  _initializeAsked = true;
  _onInitComplete = std::move(onInitComplete);
  _onVisibilityChanged = std::move(onVisibilityChanged);
}

void FakeSocialSdk::ActivateApp() { _calls.push_back("ActivateApp"); }

// The name is part of the entry, so Count needs the whole text, such as "LogAppEvent:start"; a
// bare "LogAppEvent" matches none of these.
void FakeSocialSdk::LogAppEvent(const std::string& eventName) { _calls.push_back("LogAppEvent:" + eventName); }

void FakeSocialSdk::CompleteInitialization() { Answer(true); }

void FakeSocialSdk::FailInitialization() { Answer(false); }

void FakeSocialSdk::Answer(bool success) {
  QC_ASSERT(_initializeAsked, "FakeSocialSdk: no initialisation to answer; the game has not called Initialize yet");
  QC_ASSERT(!_answered, "FakeSocialSdk: the initialisation was answered already; an SDK answers it once");
  // Both flags are set before the callback runs, so a handler that asks IsInitialized gets the new
  // result.
  _answered = true;
  _initialized = success;
  if (_onInitComplete) _onInitComplete();
}

void FakeSocialSdk::ShowScreens() {
  QC_ASSERT(_initializeAsked, "FakeSocialSdk::ShowScreens: the game has not called Initialize; no callback is set");
  if (_onVisibilityChanged) _onVisibilityChanged(false);
}

void FakeSocialSdk::HideScreens() {
  QC_ASSERT(_initializeAsked, "FakeSocialSdk::HideScreens: the game has not called Initialize; no callback is set");
  if (_onVisibilityChanged) _onVisibilityChanged(true);
}

int FakeSocialSdk::Count(std::string_view call) const {
  return static_cast<int>(std::count(_calls.begin(), _calls.end(), call));
}

}  // namespace Platform
