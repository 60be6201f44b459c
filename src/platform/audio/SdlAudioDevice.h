#pragma once

#include <cstdint>

#include "platform/audio/AudioDevice.h"

namespace Platform {

// The sound card through SDL's audio callback (which the web build's SDL runs on the page's audio
// context; on desktop it is SDL's own thread, hence the lock).
class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice() = default;
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool Start(AudioMixer& mixer) override;
  void Lock() override;
  void Unlock() override;
  const char* name() const override { return "sdl"; }

 private:
  static void Callback(void* self, uint8_t* stream, int length);

  AudioMixer* _mixer = nullptr;
  uint32_t _device = 0;
  bool _initialised = false;
};

}  // namespace Platform
