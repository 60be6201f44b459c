/*
 * Fills a registry with the UI component types, one call per type. Each type is checked on its
 * own, so a registry that already holds some of them gets just the rest.
 */
#include "platform/ui/RegisterUiComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace Platform {

namespace {
// The lookup is by type and not by name, so when the type is already present the name given here
// is not used. A new UI component needs its own line in the function below before the registry can
// know it through this path.
template <class T>
void RegisterOnce(ComponentRegistry& registry, const char* name) {
  if (!registry.Find<T>()) registry.Register<T>(name);
}
}  // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
  RegisterOnce<RectTransform>(registry, "RectTransform");
  RegisterOnce<Canvas>(registry, "Canvas");
  RegisterOnce<CanvasGroup>(registry, "CanvasGroup");
  RegisterOnce<Image>(registry, "Image");
  RegisterOnce<RawImage>(registry, "RawImage");
  RegisterOnce<Text>(registry, "Text");
  RegisterOnce<Button>(registry, "Button");
  RegisterOnce<Shadow>(registry, "Shadow");
  RegisterOnce<Outline>(registry, "Outline");
  RegisterOnce<HorizontalLayoutGroup>(registry, "HorizontalLayoutGroup");
  RegisterOnce<VerticalLayoutGroup>(registry, "VerticalLayoutGroup");
  RegisterOnce<RectMask2D>(registry, "RectMask2D");
}

}  // namespace Platform
