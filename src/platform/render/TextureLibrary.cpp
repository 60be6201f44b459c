#include "platform/render/TextureLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/math/Mathf.h"

namespace Platform {

namespace {

float Smooth(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

uint8_t ChannelByte(float channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

float PaintTexelCentre(int i, int size) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(size); }

// A picture that depends on the texel's distance from the centre alone is the same mirrored
// across either middle line: on a power-of-two square, texel centres mirror exactly (u to 1 - u),
// so only the bottom-left quarter is shaded and the rest copied from it.
void MirrorQuarter(uint8_t* rgba, int size) {
  const int half = size / 2;
  const std::size_t row = static_cast<std::size_t>(size) * 4;
  for (int y = 0; y < half; ++y) {
    uint8_t* line = rgba + static_cast<std::size_t>(y) * row;
    for (int x = 0; x < half; ++x) std::memcpy(line + static_cast<std::size_t>(size - 1 - x) * 4, line + static_cast<std::size_t>(x) * 4, 4);
    std::memcpy(rgba + static_cast<std::size_t>(size - 1 - y) * row, line, row);
  }
}

// Calls shade(u, v) at each texel centre (u, v in 0..1) and stores the colour.
template <class Shade>
std::shared_ptr<Texture> Paint(const char* name, int width, int height, Shade shade) {
  auto texture = std::make_shared<Texture>(width, height, name);
  // Painted when first read (the GPU upload): a null renderer never reads it.
  texture->PaintLater([width, height, shade](uint8_t* out) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        Color c = shade(PaintTexelCentre(x, width), PaintTexelCentre(y, height));
        for (float channel : {c.r, c.g, c.b, c.a}) *out++ = ChannelByte(channel);
      }
    }
  });
  return texture;
}

// A round picture whose alpha is exactly 0 or 1 outside a few bands of radius (in texels from the
// centre), with an opaque white colour: only the texels in a band (with a margin far beyond any
// rounding) are shaded; the rest are written straight, and the bytes are the same.
template <class Shade>
std::shared_ptr<Texture> PaintRound(const char* name, int size, std::vector<std::pair<float, float>> bands,
                                    float alphaInside, Shade shade) {
  auto texture = std::make_shared<Texture>(size, size, name);
  texture->PaintLater([size, bands = std::move(bands), alphaInside, shade](uint8_t* picture) {
    constexpr double kMargin = 0.01;
    for (int y = 0; y < size / 2; ++y) {
      const float v = PaintTexelCentre(y, size);
      uint8_t* out = picture + static_cast<std::size_t>(y) * static_cast<std::size_t>(size) * 4;
      for (int x = 0; x < size / 2; ++x) {
        const float u = PaintTexelCentre(x, size);
        const double du = u - 0.5, dv = v - 0.5;
        const double radius = std::sqrt(du * du + dv * dv) * size;
        // Outside every band the alpha flips at each band crossed, starting from the centre's.
        bool shaded = false;
        bool opaque = alphaInside > 0.5f;
        for (const auto& [from, to] : bands) {
          if (radius > from - kMargin && radius < to + kMargin) shaded = true;
          if (radius >= to + kMargin) opaque = !opaque;
        }
        if (shaded) {
          Color c = shade(u, v);
          for (float channel : {c.r, c.g, c.b, c.a}) *out++ = ChannelByte(channel);
        } else {
          *out++ = 255;
          *out++ = 255;
          *out++ = 255;
          *out++ = opaque ? 255 : 0;
        }
      }
    }
    MirrorQuarter(picture, size);
  });
  return texture;
}

float RoundedBoxDistance(float px, float py, float halfX, float halfY, float radius) {
  float qx = std::fabs(px) - (halfX - radius), qy = std::fabs(py) - (halfY - radius);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

std::shared_ptr<Texture> Make(const std::string& name) {
  if (name == "white") return Paint("white", 1, 1, [](float, float) { return Color::White(); });
  if (name == "transition") {
    const Color dark(0.08f, 0.09f, 0.13f, 1.0f);
    auto shade = [dark](float u, float v) {
      float r = std::hypot(u - 0.5f, v - 0.5f);
      Color c = dark;
      c.a = Smooth(0.40f, 0.41f, r);  // the see-through circle, with a 5-texel soft edge
      return c;
    };
    // The first frame drawn waits for this picture. Away from the soft edge the alpha is exactly
    // 0 or 1, which the squared distance tells (with a margin far beyond its rounding): only the
    // edge's texels are shaded, and the bytes are the same.
    constexpr int kSize = 512;
    auto texture = std::make_shared<Texture>(kSize, kSize, "transition");
    texture->PaintLater([shade, dark](uint8_t* out) {
      const uint8_t r = ChannelByte(dark.r), g = ChannelByte(dark.g), b = ChannelByte(dark.b);
      uint8_t* const picture = out;
      for (int y = 0; y < kSize / 2; ++y) {
        const float v = PaintTexelCentre(y, kSize);
        out = picture + static_cast<std::size_t>(y) * kSize * 4;
        for (int x = 0; x < kSize / 2; ++x) {
          const float u = PaintTexelCentre(x, kSize);
          const double du = u - 0.5, dv = v - 0.5, squared = du * du + dv * dv;
          if (squared < 0.3999 * 0.3999 || squared > 0.4101 * 0.4101) {
            *out++ = r;
            *out++ = g;
            *out++ = b;
            *out++ = squared < 0.3999 * 0.3999 ? 0 : 255;
          } else {
            Color c = shade(u, v);
            for (float channel : {c.r, c.g, c.b, c.a}) *out++ = ChannelByte(channel);
          }
        }
      }
      MirrorQuarter(picture, kSize);
    });
    return texture;
  }
  if (name == "cone") {
    return Paint("cone", 64, 128, [](float u, float v) {
      // v is the distance from the apex; u runs across the fan (the projection keeps 0.5 central).
      float along = 1.0f - 0.55f * v;
      float rim = 1.0f - Smooth(0.95f, 1.0f, v);
      float across = std::fabs(u - 0.5f) * 2.0f;
      float side = 1.0f - 0.25f * across;
      // A bright band just inside the far rim and along both sides, so that the fan's edge reads
      // against a light floor where its fill fades out.
      float rimBand = Smooth(0.86f, 0.9f, v) * rim;
      float sideBand = Smooth(0.88f, 0.95f, across / std::max(v, 0.02f)) * Smooth(0.05f, 0.15f, v);
      float fill = along * rim * side;
      return Color(1, 1, 1, std::clamp(std::max(fill, 0.95f * std::max(rimBand, sideBand)), 0.0f, 1.0f));
    });
  }
  if (name == "footprint") {
    return Paint("footprint", 32, 64, [](float u, float v) {
      // Sole and heel: two ellipses along v.
      auto ellipse = [](float x, float y, float cx, float cy, float rx, float ry) {
        float d = std::hypot((x - cx) / rx, (y - cy) / ry);
        return 1.0f - Smooth(0.85f, 1.0f, d);
      };
      float sole = ellipse(u, v, 0.5f, 0.66f, 0.36f, 0.30f);
      float heel = ellipse(u, v, 0.5f, 0.20f, 0.30f, 0.16f);
      return Color(0.12f, 0.12f, 0.16f, std::max(sole, heel) * 0.85f);
    });
  }
  if (name == "cash") {
    return Paint("cash", 64, 64, [](float u, float v) {
      float px = (u - 0.5f) * 64.0f, py = (v - 0.5f) * 64.0f;
      float note = RoundedBoxDistance(px, py, 30.0f, 19.0f, 4.0f);
      float alpha = 1.0f - Smooth(-0.5f, 0.5f, note);
      Color c(0.30f, 0.72f, 0.38f, alpha);
      float inner = RoundedBoxDistance(px, py, 25.0f, 14.0f, 3.0f);
      if (std::fabs(inner) < 1.2f) c = Color(0.86f, 0.96f, 0.86f, alpha);
      float coin = std::hypot(px, py);
      if (coin < 8.0f) c = Color(0.86f, 0.96f, 0.86f, alpha);
      if (coin < 5.5f) c = Color(0.22f, 0.58f, 0.30f, alpha);
      return c;
    });
  }
  if (name == "blob") {
    return Paint("blob", 64, 64, [](float u, float v) {
      float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
      float a = 1.0f - Smooth(0.0f, 1.0f, r);
      return Color(0, 0, 0, a * a);
    });
  }
  if (name == "particle") {
    return Paint("particle", 32, 32, [](float u, float v) {
      float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
      return Color(1, 1, 1, 1.0f - Smooth(0.4f, 1.0f, r));
    });
  }
  if (name == "circle") {
    return PaintRound("circle", 128, {{62.0f, 63.5f}}, 1, [](float u, float v) {
      float r = std::hypot(u - 0.5f, v - 0.5f) * 128.0f;
      return Color(1, 1, 1, 1.0f - Smooth(62.0f, 63.5f, r));
    });
  }
  if (name == "ring") {
    return PaintRound("ring", 256, {{113.0f, 115.0f}, {125.0f, 127.0f}}, 0, [](float u, float v) {
      float r = std::hypot(u - 0.5f, v - 0.5f) * 256.0f;
      float outer = 1.0f - Smooth(125.0f, 127.0f, r);
      float inner = Smooth(113.0f, 115.0f, r);
      return Color(1, 1, 1, outer * inner);
    });
  }
  if (name == "rounded") {
    return Paint("rounded", 64, 64, [](float u, float v) {
      float d = RoundedBoxDistance((u - 0.5f) * 64.0f, (v - 0.5f) * 64.0f, 32.0f, 32.0f, 16.0f);
      return Color(1, 1, 1, 1.0f - Smooth(-1.0f, 0.0f, d));
    });
  }
  if (name == "grid") {
    auto texture = Paint("grid", 64, 64, [](float u, float v) {
      float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v)) * 64.0f;
      float line = 1.0f - Smooth(0.5f, 1.5f, edge);
      float shade = 1.0f - 0.07f * line;
      return Color(shade, shade, shade, 1.0f);
    });
    texture->wrap = TextureWrap::Repeat;
    return texture;
  }
  return nullptr;
}

std::map<std::string, std::shared_ptr<Texture>>& Cache() {
  static std::map<std::string, std::shared_ptr<Texture>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<Texture> TextureLibrary::Get(const std::string& name) {
  auto& cache = Cache();
  if (auto at = cache.find(name); at != cache.end()) return at->second;
  auto texture = Make(name);
  if (texture) cache[name] = texture;
  return texture;
}

bool TextureLibrary::Has(const std::string& name) {
  const auto& names = Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

const std::vector<std::string>& TextureLibrary::Names() {
  static const std::vector<std::string> names = {"white", "transition", "cone",   "footprint", "cash", "blob",
                                                 "particle", "circle",   "ring",   "rounded",   "grid"};
  return names;
}

}  // namespace Platform
