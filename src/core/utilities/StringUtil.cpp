/*
 * Splits text at a separator, copying the parts into strings independent of the input.
 */
#include "core/utilities/StringUtil.h"

namespace Utilities {

std::vector<std::string> StringUtil::Split(std::string_view strValue, std::string_view splitValue) {
  std::vector<std::string> parts;
  // An empty separator matches without advancing, so the loop below would never end.
  if (splitValue.empty()) {
    parts.emplace_back(strValue);
    return parts;
  }
  std::size_t from = 0;
  for (std::size_t at = strValue.find(splitValue); at != std::string_view::npos; at = strValue.find(splitValue, from)) {
    parts.emplace_back(strValue.substr(from, at - from));
    from = at + splitValue.size();
  }
  parts.emplace_back(strValue.substr(from));
  return parts;
}

}  // namespace Utilities
