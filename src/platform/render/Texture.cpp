/*
 * Keeps a picture as rows of four bytes per texel and converts between those bytes and float
 * colours. Each construction, copying included, takes a fresh id from GpuResources, and the
 * destructor reports that id as released. Pixel access first runs a pending painter, and SetPixel
 * then raises the version.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Assert.h"
#include "platform/render/GpuResource.h"

namespace Platform {

namespace {
// Clamps before scaling, so 1.7 stores 255 and -0.2 stores 0; 0.5 gives 127.5, which rounds to
// 128.
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height, std::string name)
    : _width(width), _height(height), _name(std::move(name)),
      _pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0),
      _id(GpuResources::NextId()) {
  QC_ASSERT(width > 0 && height > 0, "Texture: width and height must be positive");
}

// Reading through pixels() runs a painter still pending in the source, so the copy starts with
// finished bytes and no painter.
Texture::Texture(const Texture& other)
    : wrap(other.wrap),
      filter(other.filter),
      _width(other._width),
      _height(other._height),
      _name(other._name),
      _pixels(other.pixels()),
      _id(GpuResources::NextId()) {}

Texture::~Texture() { GpuResources::Released(_id); }

void Texture::SetPixel(int x, int y, const Color& color) {
  QC_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height, "Texture::SetPixel: outside the texture");
  // A painter left pending would run at the next read and overwrite this texel.
  EnsurePainted();
  uint8_t* at = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4];
  at[0] = ToByte(color.r);
  at[1] = ToByte(color.g);
  at[2] = ToByte(color.b);
  at[3] = ToByte(color.a);
  ++_version;
}

Color Texture::GetPixel(int x, int y) const {
  QC_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height, "Texture::GetPixel: outside the texture");
  EnsurePainted();
  const uint8_t* at =
      &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4];
  return Color(at[0] / 255.0f, at[1] / 255.0f, at[2] / 255.0f, at[3] / 255.0f);
}

}  // namespace Platform
