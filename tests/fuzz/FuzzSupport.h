#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/base/Log.h"

namespace FuzzSupport {

// Readers report faults to the log; thousands of lines a second would only slow the run down.
class QuietLog final : public Platform::LogSink {
 public:
  QuietLog() { Platform::Log::SetSink(this); }
  void Write(Platform::LogLevel, std::string_view) override {}
};

inline std::string Text(const uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process's own, emptied before each input, for readers that open a file by
// folder (the preferences store, the analytics queue).
inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("qc-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

inline void WriteFresh(const std::string& name, const uint8_t* data, std::size_t size) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  std::FILE* file = std::fopen((Folder() / name).c_str(), "wb");
  if (!file) return;
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

}  // namespace FuzzSupport
