#pragma once

#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace Platform {

enum class TextureWrap { Clamp, Repeat };
enum class TextureFilter { Nearest, Linear };

// An RGBA8 picture kept in memory; the renderer uploads it on first use and again whenever
// `version` changes. Textures are shared (std::shared_ptr) between the materials and widgets that
// show them.
class Texture {
 public:
  Texture(int width, int height, std::string name = {});
  ~Texture();
  Texture(const Texture& other);
  Texture& operator=(const Texture&) = delete;

  int width() const { return _width; }
  int height() const { return _height; }
  const std::string& name() const { return _name; }
  TextureWrap wrap = TextureWrap::Clamp;
  TextureFilter filter = TextureFilter::Linear;

  // Row 0 is the bottom row, as texture coordinates count.
  const std::vector<uint8_t>& pixels() const {
    EnsurePainted();
    return _pixels;
  }
  void SetPixel(int x, int y, const Color& color);
  Color GetPixel(int x, int y) const;
  // Direct access for generators; call MarkChanged afterwards.
  uint8_t* data() {
    EnsurePainted();
    return _pixels.data();
  }
  // Leaves the pixels to `painter`, run the first time anything reads or writes them: a renderer
  // that draws nothing never pays for pictures made in code.
  void PaintLater(std::function<void(uint8_t* rgba)> painter) { _painter = std::move(painter); }
  void MarkChanged() { ++_version; }
  uint64_t version() const { return _version; }
  // Identifies the texture to the renderer's GPU copies (a copy of a texture is a new texture).
  uint64_t id() const { return _id; }

 private:
  int _width;
  int _height;
  std::string _name;
  std::vector<uint8_t> _pixels;
  uint64_t _version = 1;
  uint64_t _id;
  mutable std::function<void(uint8_t*)> _painter;

  void EnsurePainted() const {
    if (!_painter) return;
    // Painting fills the texture's own storage; it is still the same picture to its readers.
    auto painter = std::move(_painter);
    _painter = nullptr;
    painter(const_cast<uint8_t*>(_pixels.data()));
  }
};

}  // namespace Platform
