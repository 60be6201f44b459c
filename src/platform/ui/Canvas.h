#pragma once

#include "platform/ui/UiChanges.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Rect.h"

namespace Platform {

template <class T>
class FieldList;

// A screen-space canvas: the root of a UI tree drawn over the 3D view. Its children are laid out
// in canvas units, which the canvas scales to the screen from a reference resolution, so a layout
// made for the reference screen keeps its proportions on others. The canvas places its own object
// at the screen's centre with that scale, so world positions below it are screen pixels.
//
// Every Canvas is a screen-space canvas of its own, wherever it sits; one under another canvas is
// drawn as a separate canvas (by its sorting order) and ignores its parents' placement.
class Canvas final : public Behaviour {
 public:
  const Vector2& referenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Vector2 value) { _referenceResolution = value; UiChanges::Note(); }
  // 0 scales with the screen's width, 1 with its height, between them a blend (in log space, so
  // 0.5 keeps the area ratio).
  float matchWidthOrHeight() const { return _matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float value) { _matchWidthOrHeight = value; UiChanges::Note(); }
  // Canvases draw from low to high; equal orders draw in scene order.
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int value) { _sortingOrder = value; UiChanges::Note(); }

  // Screen pixels per canvas unit for the current screen.
  float scaleFactor() const;
  // The screen's size in canvas units.
  Vector2 size() const;
  // The canvas rectangle in its own space, centred on its origin.
  Rect rect() const;
  // Puts the canvas object at the screen's centre with the scale factor (the UI system does so
  // every frame).
  void Place();

  static void Fields(FieldList<Canvas>& f);

 private:
  Vector2 _referenceResolution{1080.0f, 1920.0f};
  float _matchWidthOrHeight = 0.5f;
  int _sortingOrder = 0;
};

}  // namespace Platform
