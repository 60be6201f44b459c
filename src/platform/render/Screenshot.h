#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class Screenshot {
 public:
  // RGBA8 rows from the top; false with `error` naming the file when it cannot be written.
  static bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                       std::string& error);
};

}  // namespace Platform
