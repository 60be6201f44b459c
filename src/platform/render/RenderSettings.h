#pragma once

#include <string>

#include "platform/content/JsonFile.h"
#include "platform/math/Color.h"

namespace Platform {

// The build list's "rendering" settings that the renderer uses ("referenceResolution" belongs to
// the UI canvases).
struct RenderSettings {
  Color ambientColor = Color(0.52f, 0.54f, 0.60f, 1.0f);

  // Reads the members it knows and leaves the others alone; false with `error` on a bad value.
  bool Read(const Json& rendering, const std::string& file, std::string& error);
};

}  // namespace Platform
