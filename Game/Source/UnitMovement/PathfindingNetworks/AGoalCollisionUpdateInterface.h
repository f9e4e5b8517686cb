// What waits in a network's goal-collision group for a terrain collision
// section to arrive: the interface is its own list node. The goal form is
// bound to one goal and completes that goal's floor height when told.
#pragma once

#include "Vorlen/T2SList.h"

class AInteriorGoal;

class AGoalCollisionUpdateInterface : public Vorlen::T2SList<AGoalCollisionUpdateInterface, 0>::Node
{
public:
  AGoalCollisionUpdateInterface() = default;
  // Leaves every group of every network.
  virtual ~AGoalCollisionUpdateInterface();

  // The group's section arrived; a_pSource is the interface itself.
  virtual void OnGoalCollisionUpdate(AGoalCollisionUpdateInterface* a_pSource) {}
  virtual AInteriorGoal* GetGoal() { return TNULL; }
};

class AGoalCollisionUpdateGoalInterface : public AGoalCollisionUpdateInterface
{
public:
  AGoalCollisionUpdateGoalInterface() : m_pGoal(TNULL) {}
  ~AGoalCollisionUpdateGoalInterface() override = default;

  // The bound goal's height, when it is not known yet.
  void OnGoalCollisionUpdate(AGoalCollisionUpdateInterface* a_pSource) override;
  AInteriorGoal* GetGoal() override { return m_pGoal; }
  void SetGoal(AInteriorGoal* a_pGoal) { m_pGoal = a_pGoal; }

private:
  AInteriorGoal* m_pGoal;
};
