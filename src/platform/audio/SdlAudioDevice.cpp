/*
 * Opens the default SDL output as 16-bit mono and lets SDL's callback pull samples straight from
 * the mixer. Start has to succeed before anything is heard; until a device is open, Lock and
 * Unlock do nothing.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/audio/AudioMixer.h"
#include "platform/base/Log.h"

namespace Platform {

SdlAudioDevice::~SdlAudioDevice() {
  // Closing comes first, since it ends the callbacks that use this object and the mixer.
  if (_device) SDL_CloseAudioDevice(_device);
  if (_initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Start(AudioMixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no sound (") + SDL_GetError() + ")");
    return false;
  }
  // Set before the device is opened, so the destructor balances the init even when opening fails.
  _initialised = true;
  _mixer = &mixer;
  SDL_AudioSpec want{};
  want.freq = AudioFormat::kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  // About 23 ms: short enough that a strike and its sound land together.
  want.samples = 512;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The final 0 allows no change of format, so SDL converts if the hardware differs and the
  // callback still gets what was asked for.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!_device) {
    Log::Warning(std::string("audio: no output device (") + SDL_GetError() + ")");
    return false;
  }
  // SDL opens devices paused; this starts the callbacks.
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

void SdlAudioDevice::Lock() {
  if (_device) SDL_LockAudioDevice(_device);
}

void SdlAudioDevice::Unlock() {
  if (_device) SDL_UnlockAudioDevice(_device);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int length) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  // SDL gives the length in bytes: 1024 bytes are 512 mono samples.
  device->_mixer->Mix(reinterpret_cast<int16_t*>(stream), length / static_cast<int>(sizeof(int16_t)));
}

}  // namespace Platform
