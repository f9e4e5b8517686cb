// What an interior network calls to place things on its goals: an
// interface in one of the network's goal-collision-update lists, and the
// kind that also knows the goal it belongs to.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TNodeList.h"

class AInteriorGoal;

class AGoalCollisionUpdateInterface : public Vorlen::TNodeList<AGoalCollisionUpdateInterface>::TNode
{
public:
  AGoalCollisionUpdateInterface() = default;
  virtual ~AGoalCollisionUpdateInterface()
  {
    if (IsLinked()) Remove();
  }

  // The network updates the goal.
  virtual void OnGoalCollisionUpdate() {}
};

class AGoalCollisionUpdateGoalInterface : public AGoalCollisionUpdateInterface
{
public:
  AGoalCollisionUpdateGoalInterface() : m_pGoal(TNULL) {}
  ~AGoalCollisionUpdateGoalInterface() override = default;

  virtual AInteriorGoal* GetGoal() { return m_pGoal; }
  void SetGoal(AInteriorGoal* a_pGoal) { m_pGoal = a_pGoal; }

private:
  AInteriorGoal* m_pGoal;
};
