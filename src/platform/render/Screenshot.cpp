/*
 * Checks that the pixel buffer covers the picture, then has stb_image_write, built in here as
 * static functions, encode and write it.
 */
#include "platform/render/Screenshot.h"

#include <cerrno>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace Platform {

bool Screenshot::WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                          std::string& error) {
  // Widened before multiplying, so a large picture does not overflow int: 1080 x 1920 needs
  // 8294400 bytes. A longer buffer passes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = path + ": no picture to write";
    return false;
  }
  // Cleared so that an earlier call's errno is not given as the reason; if it stays 0, the message
  // names none.
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = path + ": cannot write the PNG file" + (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
    return false;
  }
  return true;
}

}  // namespace Platform
