#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Utilities {

class StringUtil {
 public:
  // Parts of `strValue` between the occurrences of `splitValue`, empty parts kept; a text without
  // the separator (or an empty separator) gives the whole text.
  static std::vector<std::string> Split(std::string_view strValue, std::string_view splitValue);
};

}  // namespace Utilities
