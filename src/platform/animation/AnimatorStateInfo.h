#pragma once

#include <string>
#include <string_view>

namespace Platform {

// A layer's current state as an animator reports it: which state, and how far it has played.
class AnimatorStateInfo {
 public:
  AnimatorStateInfo() = default;
  AnimatorStateInfo(const std::string* name, float normalizedTime, float length, float speed, bool loop)
      : _name(name), _normalizedTime(normalizedTime), _length(length), _speed(speed), _loop(loop) {}

  // "" when the layer has no state yet (the animator has not updated).
  const std::string& name() const { return _name ? *_name : Empty(); }
  bool IsName(std::string_view name) const { return _name && *_name == name; }
  // Whole plays of the state since it was entered, with the fraction of the current one: 2.25 is a
  // quarter into the third loop. A state that does not loop goes past 1 and holds its last pose.
  float normalizedTime() const { return _normalizedTime; }
  float length() const { return _length; }
  float speed() const { return _speed; }
  bool loop() const { return _loop; }

 private:
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }
  const std::string* _name = nullptr;
  float _normalizedTime = 0;
  float _length = 0;
  float _speed = 0;
  bool _loop = false;
};

}  // namespace Platform
