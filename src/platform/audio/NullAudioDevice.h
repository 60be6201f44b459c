#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"

namespace Platform {

// No output: the mixer's voices are moved on at the pace of the frames (without mixing a sample),
// so clips play out and voices free up exactly as they would be heard.
class NullAudioDevice : public AudioDevice {
 public:
  bool Start(AudioMixer& mixer) override {
    _mixer = &mixer;
    return true;
  }
  void Advance(double seconds) override {
    if (!_mixer || !(seconds > 0)) return;
    _owed += seconds * AudioFormat::kRate;
    while (_owed >= 1) {
      const int frames = static_cast<int>(std::min<double>(_owed, kChunk));
      _mixer->Skip(frames);
      _owed -= frames;
    }
  }
  const char* name() const override { return "null"; }

 private:
  AudioMixer* _mixer = nullptr;
  double _owed = 0;
  // As a buffer of a real device would take them, so fractions of a sample carry over the same.
  static constexpr int kChunk = 1024;
};

}  // namespace Platform
