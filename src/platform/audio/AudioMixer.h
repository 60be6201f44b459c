#pragma once

#include <array>
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace Platform {

// Mixes short clips on a fixed set of voices and one looping music stream into the device's
// buffer. Nothing allocates after construction: a play takes a free voice, or the oldest one when
// all are busy. The device calls Mix from its own thread; whoever calls the rest holds the
// device's lock (AudioSystem does).
class AudioMixer {
 public:
  static constexpr int kVoices = 16;

  // Starts `clip` at `volume` (0..1) and `pitch` (the playback rate, 1 as recorded). The clip must
  // outlive its playing. Ignored while muted: a muted game starts nothing that could be heard later.
  void Play(const AudioClip& clip, float volume = 1, float pitch = 1);
  // Loops `clip` as the music from its start; nullptr stops the music.
  void PlayMusic(const AudioClip* clip, float volume = 1);
  // Muting silences at once and ends the clips playing; the music keeps its place underneath.
  void SetMuted(bool value);
  bool muted() const { return _muted; }

  // Writes `frames` mono samples.
  void Mix(int16_t* out, int frames);
  // Moves every voice and the music on by `frames` samples as Mix would, writing nothing: for a
  // device nobody hears, where clips must still end and free their voices on time.
  void Skip(int frames);

  int playingVoices() const;
  const AudioClip* music() const { return _music.clip; }

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    uint64_t position = 0;  // in samples, 16.16 fixed point
    uint32_t step = 1u << 16;
    int32_t gain = 0;  // 0..256
    uint32_t started = 0;
  };
  static int32_t Gain(float volume);

  std::array<Voice, kVoices> _voices{};
  Voice _music;
  uint32_t _serial = 0;
  bool _muted = false;
};

}  // namespace Platform
