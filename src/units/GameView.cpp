/*
 * Turns the build's index of the "Player" layer into a one-bit mask.
 */
#include "units/GameView.h"

#include "platform/content/BuildList.h"
#include "platform/scene/Engine.h"

namespace Game {

int GameView::PlayerLayer() const {
  int layer = Platform::Engine::Current().buildList().LayerOf("Player");
  // Index 3 gives 8.
  return layer < 0 ? 0 : static_cast<int>(1u << layer);
}

}  // namespace Game
