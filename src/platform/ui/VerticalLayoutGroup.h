#pragma once

#include "platform/ui/LayoutGroup.h"

namespace Platform {

// Children top to bottom, in sibling order.
class VerticalLayoutGroup final : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(false) {}
  static void Fields(FieldList<VerticalLayoutGroup>& f) { DeclareFields(f); }
};

}  // namespace Platform
