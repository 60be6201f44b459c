#pragma once

#include <string>
#include <vector>

#include "platform/audio/NullAudioDevice.h"

namespace Platform {

// The null device that also keeps the names of the clips started, in order, for tests of the
// code that plays them.
class RecordingAudioDevice final : public NullAudioDevice {
 public:
  void Started(const AudioClip& clip) override { _played.push_back(clip.name); }
  const std::vector<std::string>& played() const { return _played; }
  void Clear() { _played.clear(); }
  const char* name() const override { return "recording"; }

 private:
  std::vector<std::string> _played;
};

}  // namespace Platform
