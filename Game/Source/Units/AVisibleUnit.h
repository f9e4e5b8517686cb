// A unit with a model in the world. It is also a goal-collision interface of
// the interior networks: a goal it is registered with places it.
// Least version: only what its callers need so far.
#pragma once

#include "UnitMovement/PathfindingNetworks/AGoalCollisionUpdateInterface.h"
#include "Units/AUnit.h"

class AModelInstance;

class AVisibleUnit : public AUnit, public AGoalCollisionUpdateGoalInterface
{
  TDECLARE_CLASS(AVisibleUnit, AUnit)

public:
  AVisibleUnit() { SetStateFlag(STATE_MINIGAME_MARK, TFALSE); }
  ~AVisibleUnit() override = default;

  // Shows or hides the model.
  virtual void SetVisible(Vorlen::TBOOL a_bVisible) = 0;
  virtual Vorlen::TBOOL IsVisible() = 0;
  virtual AModelInstance* GetModelInstance() = 0;

  // Added to the height of a navigation goal that places the unit.
  void SetGoalHeightOffset(Vorlen::TFLOAT a_fOffset) { m_fGoalHeightOffset = a_fOffset; }
  Vorlen::TFLOAT GetGoalHeightOffset() const { return m_fGoalHeightOffset; }

private:
  Vorlen::TFLOAT m_fGoalHeightOffset = 0.0f;
};
