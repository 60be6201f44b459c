/*
 * Lets the field system read a Rect or a RectOffset from a JSON array of four numbers and copy one
 * into a clone. The output is written only after LoadFloats succeeds, so a failed load leaves the
 * field with the value it had.
 */
#pragma once

#include "platform/content/FieldTraits.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectOffset.h"

namespace Platform {

template <>
struct FieldTraits<Rect> {
  static bool Load(const Json& json, Rect& out, FieldContext& context, const std::string& pointer) {
    float values[4];
    if (!Detail::LoadFloats(json, values, 4, context, pointer, "expected [x, y, width, height]")) return false;
    out = {values[0], values[1], values[2], values[3]};
    return true;
  }
  static void Copy(const Rect& from, Rect& to, const CloneMap&) { to = from; }
};

template <>
struct FieldTraits<RectOffset> {
  // The order is left, right, top, bottom, not clockwise from the top as in CSS.
  static bool Load(const Json& json, RectOffset& out, FieldContext& context, const std::string& pointer) {
    float values[4];
    if (!Detail::LoadFloats(json, values, 4, context, pointer, "expected [left, right, top, bottom]")) return false;
    out = {values[0], values[1], values[2], values[3]};
    return true;
  }
  static void Copy(const RectOffset& from, RectOffset& to, const CloneMap&) { to = from; }
};

}  // namespace Platform
