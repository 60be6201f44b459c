/*
 * Reads the ambient colour from the build list's rendering settings, checking the whole value
 * before it stores anything.
 */
#include "platform/render/RenderSettings.h"

namespace Platform {

bool RenderSettings::Read(const Json& rendering, const std::string& file, std::string& error) {
  if (auto at = rendering.find("ambientColor"); at != rendering.end()) {
    const Json& value = *at;
    bool ok = value.is_array() && (value.size() == 3 || value.size() == 4);
    // The loop ends at the first element that is not a number, so the `get<float>` calls below
    // meet only numbers. Three elements give alpha 1.
    for (std::size_t i = 0; ok && i < value.size(); ++i) ok = value[i].is_number();
    if (!ok) {
      error = ContentError(file, "/rendering/ambientColor", "expected [r, g, b] or [r, g, b, a]");
      return false;
    }
    ambientColor = Color(value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                         value.size() == 4 ? value[3].get<float>() : 1.0f);
  }
  return true;
}

}  // namespace Platform
