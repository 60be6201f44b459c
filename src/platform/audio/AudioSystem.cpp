/*
 * Loads the sound clips once, hands them by name to a single mixer and keeps a device pulling from
 * that mixer. A null device is in place from construction on, so the other methods use the device
 * without testing it. Calls that change the mixer while a device runs go between the device's Lock
 * and Unlock, because a device may mix on its own thread. The mixer keeps pointers into the clip
 * list, which is filled before the first device starts and not changed afterwards.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/audio/NullAudioDevice.h"
#include "platform/base/Log.h"

namespace Platform {

AudioSystem::AudioSystem(Engine& engine) : _engine(engine) {
  LoadClips(engine.assetsRoot() + "/" + kFolder);
  _mixer.SetMuted(true);
  _device = std::make_unique<NullAudioDevice>();
  _device->Start(_mixer);
}

AudioSystem::~AudioSystem() {
  // The device stops pulling before the clips and the mixer go.
  _device.reset();
}

void AudioSystem::LoadClips(const std::string& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".wav") files.push_back(entry.path());
  // Directory order is the file system's; the clips' order is the same on every machine.
  std::sort(files.begin(), files.end());
  // One slot per file, so adding clips does not move those already loaded; a file that fails to
  // load is logged and leaves the others usable.
  _clips.reserve(files.size());
  for (const auto& file : files) {
    std::string error;
    if (auto clip = AudioClip::LoadWav(file.string(), file.stem().string(), error))
      _clips.push_back(std::move(*clip));
    else
      Log::Error(error);
  }
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  // The old device goes before the new one starts, so two devices never pull from the same mixer.
  // A null or failing device falls through to the null device below.
  _device.reset();
  if (device && device->Start(_mixer)) {
    _device = std::move(device);
    return;
  }
  _device = std::make_unique<NullAudioDevice>();
  _device->Start(_mixer);
}

const AudioClip* AudioSystem::Find(std::string_view name) const {
  for (const AudioClip& clip : _clips)
    if (clip.name == name) return &clip;
  return nullptr;
}

bool AudioSystem::Play(std::string_view name, float volume, float pitch) {
  const AudioClip* clip = Find(name);
  if (!clip || _mixer.muted()) return false;
  _device->Lock();
  _mixer.Play(*clip, volume, pitch);
  _device->Unlock();
  // Reached only for a clip handed to an unmuted mixer, so a recording device does not list
  // unknown names or muted plays.
  _device->Started(*clip);
  return true;
}

void AudioSystem::PlayMusic(std::string_view name, float volume) {
  // A name that is not found also gives nullptr here, so it stops the music just as an empty name
  // does.
  const AudioClip* clip = name.empty() ? nullptr : Find(name);
  // The same music asked again (each level start asks) goes on where it is.
  if (clip && clip == _mixer.music()) return;
  _device->Lock();
  _mixer.PlayMusic(clip, volume);
  _device->Unlock();
}

void AudioSystem::SetMuted(bool value) {
  _device->Lock();
  _mixer.SetMuted(value);
  _device->Unlock();
}

AudioSystem* AudioSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().FindSubsystem<AudioSystem>() : nullptr;
}

// Passes on real frame time, so clips on the null device run out at the same pace when game time
// is slowed or paused.
void AudioSystem::OnInput() { _device->Advance(_engine.time().unscaledDeltaTime); }

}  // namespace Platform
