/*
 * Each Add overload asks Slot for the key's entry, then sets the type tag and the one value field
 * that goes with it.
 */
#include "platform/analytics/AnalyticsParameters.h"

namespace Platform {

// The returned reference points into _items, so it holds only until the next new key makes the
// vector grow.
AnalyticsParameters::Parameter& AnalyticsParameters::Slot(const std::string& key) {
  Parameter fresh;
  fresh.key = key;
  // The whole entry is replaced, so a key changed from string to integer keeps no old text.
  for (Parameter& item : _items)
    if (item.key == key) return item = std::move(fresh);
  _items.push_back(std::move(fresh));
  return _items.back();
}

AnalyticsParameters& AnalyticsParameters::Add(const std::string& key, int value) {
  Parameter& slot = Slot(key);
  slot.type = Type::Integer;
  slot.integer = value;
  return *this;
}

AnalyticsParameters& AnalyticsParameters::Add(const std::string& key, bool value) {
  Parameter& slot = Slot(key);
  slot.type = Type::Boolean;
  slot.boolean = value;
  return *this;
}

AnalyticsParameters& AnalyticsParameters::Add(const std::string& key, const std::string& value) {
  Parameter& slot = Slot(key);
  slot.type = Type::String;
  slot.string = value;
  return *this;
}

}  // namespace Platform
