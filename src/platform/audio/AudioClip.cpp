/*
 * Reads a WAV file through SDL and turns it into samples in the mixer's format. The loaded bytes
 * go into a buffer large enough to convert in place, and the result is then copied into the clip.
 * Each failure gives an empty result with the error text set.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

namespace Platform {

std::optional<AudioClip> AudioClip::LoadWav(const std::string& path, std::string name, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  // Reading and converting a file needs no open audio device: this works headless too.
  if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
    error = path + ": not a WAV file the mixer can read (" + SDL_GetError() + ")";
    return std::nullopt;
  }
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, AudioFormat::kRate);
  if (built < 0) {
    error = path + ": its sample format cannot be converted (" + SDL_GetError() + ")";
    SDL_FreeWAV(data);
    return std::nullopt;
  }
  // Conversion can grow the data on the way, up to len_mult times its loaded length, so the buffer
  // is sized for that.
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (built == 1 && SDL_ConvertAudio(&cvt) != 0) {
    error = path + ": conversion failed (" + SDL_GetError() + ")";
    return std::nullopt;
  }
  // SDL_BuildAudioCVT gives 0 when the file already matches the format; then the loaded length
  // stands.
  const std::size_t bytes = built == 1 ? static_cast<std::size_t>(cvt.len_cvt) : length;
  if (bytes < sizeof(int16_t)) {
    error = path + ": holds no samples";
    return std::nullopt;
  }
  AudioClip clip;
  clip.name = std::move(name);
  // The division drops an odd last byte: 7 bytes make 3 samples.
  clip.samples.resize(bytes / sizeof(int16_t));
  std::memcpy(clip.samples.data(), buffer.data(), clip.samples.size() * sizeof(int16_t));
  return clip;
}

}  // namespace Platform
