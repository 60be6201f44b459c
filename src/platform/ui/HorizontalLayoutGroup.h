#pragma once

#include "platform/ui/LayoutGroup.h"

namespace Platform {

// Children left to right, in sibling order.
class HorizontalLayoutGroup final : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(true) {}
  static void Fields(FieldList<HorizontalLayoutGroup>& f) { DeclareFields(f); }
};

}  // namespace Platform
