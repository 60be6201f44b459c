/*
 * Pairs the group's settings with the names they go by in a field list.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/content/ComponentRegistry.h"

namespace Platform {

void CanvasGroup::Fields(FieldList<CanvasGroup>& f) {
  f("alpha", &CanvasGroup::_alpha)("interactable", &CanvasGroup::_interactable)("blocksRaycasts", &CanvasGroup::_blocksRaycasts);
}

}  // namespace Platform
