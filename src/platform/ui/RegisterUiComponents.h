#pragma once

namespace Platform {

class ComponentRegistry;

// Registers the UI component types under the names scene files use: RectTransform, Canvas,
// CanvasGroup, Image, RawImage, Text, Button, Shadow, Outline, HorizontalLayoutGroup,
// VerticalLayoutGroup, RectMask2D. Safe to call again: types already registered are left alone.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace Platform
