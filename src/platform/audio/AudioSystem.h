#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Engine.h"

namespace Platform {

// The game's sound: every clip of the assets' sounds folder (NAME.wav plays as "NAME"), one mixer
// and the device it plays on, the null device until the app gives a real one. Starts muted, so
// that nothing is heard before the game has read the player's sound setting.
class AudioSystem final : public Subsystem {
 public:
  static constexpr const char* kFolder = "sounds";

  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // Replaces the device; one that cannot start leaves the null device in its place.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() { return *_device; }

  // Plays the clip of that name; false when there is none (or the sound is muted).
  bool Play(std::string_view name, float volume = 1, float pitch = 1);
  // Loops the clip of that name as the music; an empty name stops it.
  void PlayMusic(std::string_view name, float volume);
  void SetMuted(bool value);
  bool muted() const { return _mixer.muted(); }

  const AudioClip* Find(std::string_view name) const;
  const std::vector<AudioClip>& clips() const { return _clips; }
  AudioMixer& mixer() { return _mixer; }

  // The current engine's audio, or nullptr (an engine set up without it).
  static AudioSystem* Current();

  void OnInput() override;

 private:
  void LoadClips(const std::string& folder);

  Engine& _engine;
  std::vector<AudioClip> _clips;
  AudioMixer _mixer;
  std::unique_ptr<AudioDevice> _device;
};

// What game code calls: the current engine's audio, quietly nothing without one.
class Audio {
 public:
  static void Play(std::string_view name, float volume = 1, float pitch = 1) {
    if (AudioSystem* audio = AudioSystem::Current()) audio->Play(name, volume, pitch);
  }
  static void PlayMusic(std::string_view name, float volume) {
    if (AudioSystem* audio = AudioSystem::Current()) audio->PlayMusic(name, volume);
  }
  static void SetMuted(bool value) {
    if (AudioSystem* audio = AudioSystem::Current()) audio->SetMuted(value);
  }
};

}  // namespace Platform
