#pragma once

namespace Game {

class UnitView;

// What the game manager asks of a cash piece's controller. The view is borrowed from the cash pool.
class ICashController {
 public:
  virtual ~ICashController() = default;

  virtual UnitView& View() const = 0;
  // Bursts out at `alpha` radians.
  virtual void Scatter(float alpha) = 0;
  virtual void Dispose() = 0;
};

}  // namespace Game
