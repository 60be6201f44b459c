#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The one sample format the mixer plays: mono, signed 16-bit, at this rate. Clips in other formats
// are converted when they load.
struct AudioFormat {
  static constexpr int kRate = 22050;
};

// A short sound in the mixer's format, loaded once and played many times.
struct AudioClip {
  std::string name;
  std::vector<int16_t> samples;

  float seconds() const { return static_cast<float>(samples.size()) / AudioFormat::kRate; }

  // A WAV file converted to the mixer's format; empty with `error` naming the file and the fault.
  static std::optional<AudioClip> LoadWav(const std::string& path, std::string name, std::string& error);
};

}  // namespace Platform
