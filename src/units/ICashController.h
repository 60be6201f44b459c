#pragma once

namespace Game {

class UnitView;

// What the game manager asks of a cash piece's controller. The manager owns the controllers; the
// views are borrowed from the game scene's cash pool.
class ICashController {
 public:
  virtual ~ICashController() = default;

  // The pooled view the piece is shown with.
  virtual UnitView& View() const = 0;
  // Bursts out at `alpha` radians on the floor.
  virtual void Scatter(float alpha) = 0;
  // Ends the piece's states and plays its effect.
  virtual void Dispose() = 0;
};

}  // namespace Game
