#pragma once

#include <string>
#include <vector>

namespace Platform {

// The parameters of one analytics event: keys with integer, string or boolean values, kept in the
// order they were added. There are overloads for exactly those three types, so a float, a 64-bit
// count or a string view does not compile until the caller converts it on purpose.
class AnalyticsParameters {
 public:
  enum class Type { Integer, String, Boolean };
  struct Parameter {
    std::string key;
    Type type = Type::Integer;
    int integer = 0;
    bool boolean = false;
    std::string string;
  };

  // Adding a key that is already there replaces its value in its place, as a dictionary would.
  AnalyticsParameters& Add(const std::string& key, int value);
  AnalyticsParameters& Add(const std::string& key, bool value);
  AnalyticsParameters& Add(const std::string& key, const std::string& value);
  // Without it a string literal would pick the boolean overload.
  AnalyticsParameters& Add(const std::string& key, const char* value) { return Add(key, std::string(value)); }

  const std::vector<Parameter>& items() const { return _items; }
  bool empty() const { return _items.empty(); }

 private:
  Parameter& Slot(const std::string& key);

  std::vector<Parameter> _items;
};

}  // namespace Platform
