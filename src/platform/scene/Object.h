#pragma once

#include <memory>

namespace Platform {

class Object;

namespace Detail {
// Shared by an object and every Ref to it; the object clears `target` when it is destroyed, so a
// Ref can tell "destroyed" from "alive" without owning anything.
struct Anchor {
  Object* target;
};
}  // namespace Detail

// Base of everything the scene owns (scene objects and components): the part a Ref can watch.
class Object {
 public:
  Object() : _anchor(std::make_shared<Detail::Anchor>(Detail::Anchor{this})) {}
  virtual ~Object() { _anchor->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<Detail::Anchor>& Anchor() const { return _anchor; }

 private:
  std::shared_ptr<Detail::Anchor> _anchor;
};

}  // namespace Platform
