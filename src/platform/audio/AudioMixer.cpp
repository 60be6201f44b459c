/*
 * Sums the playing voices and one looping music track into 16-bit mono frames. Positions are
 * fixed-point with 16 fraction bits, so a step of 65536 advances one sample per frame, and gains
 * are out of 256. Voices and music point at the caller's clips, which must stay alive and in place
 * while they play. Skip advances the same state without producing samples.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

int32_t AudioMixer::Gain(float volume) {
  // Written as a negated test so that NaN gives 0 too. Above that, 0.5 becomes 128 and anything
  // over 1 becomes 256.
  if (!(volume > 0)) return 0;
  return static_cast<int32_t>(std::lround(std::min(volume, 1.0f) * 256));
}

void AudioMixer::Play(const AudioClip& clip, float volume, float pitch) {
  if (_muted || clip.samples.empty()) return;
  Voice* chosen = nullptr;
  for (Voice& voice : _voices) {
    if (!voice.clip) {
      chosen = &voice;
      break;
    }
    // With no free voice, the one started earliest is replaced. An earlier serial makes the
    // unsigned difference wrap past half the range, as 5 - 9 does, so the order survives the
    // serial's own wrap.
    if (!chosen || voice.started - chosen->started > 0x80000000u) chosen = &voice;
  }
  chosen->clip = &clip;
  chosen->position = 0;
  // Pitch 1.5 gives a step of 98304, one and a half samples per frame; the limits keep it between
  // 16384 and 262144.
  chosen->step = static_cast<uint32_t>(std::lround(std::clamp(pitch, 0.25f, 4.0f) * 65536));
  chosen->gain = Gain(volume);
  chosen->started = ++_serial;
}

void AudioMixer::PlayMusic(const AudioClip* clip, float volume) {
  // A null or empty clip stops the music, so the loop code never divides by a zero length.
  _music.clip = clip && !clip->samples.empty() ? clip : nullptr;
  _music.position = 0;
  _music.step = 1u << 16;
  _music.gain = Gain(volume);
}

void AudioMixer::SetMuted(bool value) {
  _muted = value;
  if (value)
    for (Voice& voice : _voices) voice.clip = nullptr;
}

int AudioMixer::playingVoices() const {
  return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.clip; }));
}

void AudioMixer::Mix(int16_t* out, int frames) {
  for (int i = 0; i < frames; ++i) {
    int32_t sum = 0;
    for (Voice& voice : _voices) {
      if (!voice.clip) continue;
      const std::size_t index = static_cast<std::size_t>(voice.position >> 16);
      if (index >= voice.clip->samples.size()) {
        voice.clip = nullptr;
        continue;
      }
      sum += voice.clip->samples[index] * voice.gain / 256;
      voice.position += voice.step;
    }
    if (_music.clip) {
      const std::size_t count = _music.clip->samples.size();
      std::size_t index = static_cast<std::size_t>(_music.position >> 16);
      if (index >= count) {
        _music.position -= static_cast<uint64_t>(count) << 16;
        index = static_cast<std::size_t>(_music.position >> 16) % count;
      }
      sum += _music.clip->samples[index] * _music.gain / 256;
      _music.position += _music.step;
    }
    // The music position advances while muted, so unmuting picks it up where it would have been.
    // The clamp turns loud sums into clipping instead of integer wrap-around.
    out[i] = _muted ? 0 : static_cast<int16_t>(std::clamp<int32_t>(sum, -32768, 32767));
  }
}

void AudioMixer::Skip(int frames) {
  if (frames <= 0) return;
  const auto last = static_cast<uint64_t>(frames - 1);
  for (Voice& voice : _voices) {
    if (!voice.clip) continue;
    // Mix reads the positions p, p + step, ..., p + (frames - 1) * step and frees the voice at the
    // first one past the clip's end: past it at the last read means freed within these frames.
    if (((voice.position + last * voice.step) >> 16) >= voice.clip->samples.size())
      voice.clip = nullptr;
    else
      voice.position += static_cast<uint64_t>(frames) * voice.step;
  }
  if (!_music.clip) return;
  const uint64_t count = _music.clip->samples.size();
  // When the last read stays inside the clip, one multiplication is enough. The position may end
  // up exactly at the clip's end; the next call then wraps it.
  if (((_music.position + last * _music.step) >> 16) < count) {
    _music.position += static_cast<uint64_t>(frames) * _music.step;
    return;
  }
  // The loop wraps within these frames: step it as Mix does.
  for (int i = 0; i < frames; ++i) {
    if ((_music.position >> 16) >= count) _music.position -= count << 16;
    _music.position += _music.step;
  }
}

}  // namespace Platform
