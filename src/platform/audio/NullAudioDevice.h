#pragma once

#include <array>
#include <cstdint>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"

namespace Platform {

// No output: the mixer is run into a scratch buffer at the pace of the frames, so clips play out
// and voices free up exactly as they would be heard.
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
      const int frames = static_cast<int>(std::min<double>(_owed, _scratch.size()));
      _mixer->Mix(_scratch.data(), frames);
      _owed -= frames;
    }
  }
  const char* name() const override { return "null"; }

 private:
  AudioMixer* _mixer = nullptr;
  double _owed = 0;
  std::array<int16_t, 1024> _scratch{};
};

}  // namespace Platform
