#pragma once

#include <string>
#include <vector>

#include "platform/content/FieldTraits.h"

namespace Game::UI {

// Reading and cloning of a plain record held by a component (the look of the progress strip, a
// settings switch), written in files as a JSON object with a member per field. A record lists its
// members in a static `Members(visitor)`; members left out keep their values, and a member the
// record does not have is refused, so a misspelt one is not silently lost.
template <class R>
struct RecordTraits {
  static bool Load(const Platform::Json& json, R& out, Platform::FieldContext& context, const std::string& pointer) {
    if (!json.is_object())
      return context.Fail(pointer, std::string("expected an object, found ") + Platform::JsonKind(json)), false;
    Loader loader{json, out, context, pointer};
    R::Members(loader);
    if (!loader.ok) return false;
    for (auto it = json.begin(); it != json.end(); ++it) {
      bool known = false;
      for (const std::string& name : loader.names) known = known || name == it.key();
      if (!known) return context.Fail(Platform::JsonPath(pointer, it.key()), "no such member"), false;
    }
    return true;
  }

  static void Copy(const R& from, R& to, const Platform::CloneMap& map) {
    Copier copier{from, to, map};
    R::Members(copier);
  }

 private:
  struct Loader {
    const Platform::Json& json;
    R& out;
    Platform::FieldContext& context;
    const std::string& pointer;
    std::vector<std::string> names{};
    bool ok = true;

    template <class M>
    Loader& operator()(const char* name, M R::*member) {
      names.emplace_back(name);
      auto at = json.find(name);
      if (ok && at != json.end())
        ok = Platform::FieldTraits<M>::Load(*at, out.*member, context, Platform::JsonPath(pointer, name));
      return *this;
    }
  };

  struct Copier {
    const R& from;
    R& to;
    const Platform::CloneMap& map;

    template <class M>
    Copier& operator()(const char*, M R::*member) {
      Platform::FieldTraits<M>::Copy(from.*member, to.*member, map);
      return *this;
    }
  };
};

}  // namespace Game::UI
