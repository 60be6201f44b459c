#pragma once

#include "platform/audio/AudioClip.h"

namespace Platform {

class AudioMixer;

// Where the mixer's output goes: the sound card through SDL, or nowhere (headless runs, tests).
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts pulling from `mixer`, which outlives the device's use of it. False when no output
  // could be opened; the caller then falls back to the null device.
  virtual bool Start(AudioMixer& mixer) = 0;
  // Held around every change to the mixer while the device may be mixing on its own thread.
  virtual void Lock() {}
  virtual void Unlock() {}
  // A device with no output of its own mixes here as the frames pass, so clips end on time.
  virtual void Advance(double /*seconds*/) {}
  // A clip has started (after the mixer took it): for devices that keep a log.
  virtual void Started(const AudioClip& /*clip*/) {}
  virtual const char* name() const = 0;
};

}  // namespace Platform
